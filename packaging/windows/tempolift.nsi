; The Windows installer: tempolift in Program Files, an entry in the Start
; menu, and an uninstaller, listed in the system's list of programs, that
; removes every file, shortcut and registry key the installer made. Its
; status is 0 once all is in place, and 2 when a running tempolift, or a
; file that could not be written, stopped it.
;
; makensis -DVERSION=x.y.z.build -DRUNNING_MUTEX=NAME -DPUBLISHER=TEXT -DCOPYRIGHT=TEXT -DICON=FILE
;          -DSTAGE=DIR -DFILES=DIR -DSUMMARY=TEXT -DOUTFILE=FILE tempolift.nsi
;   STAGE  the installed program's folder, as in the zip
;   FILES  the folder of install_files.nsh, which names each file of STAGE,
;          and of uninstall.exe
;   SUMMARY what tempolift is, in French, for the Start-menu entry
!include "common.nsh"
!include "FileFunc.nsh"

Name "tempolift ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\tempolift"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de tempolift ${VERSION}"
; A file that cannot be written stops the installation: never a program
; half replaced and reported as installed.
AllowSkipFiles off

!define MUI_FINISHPAGE_RUN "$INSTDIR\tempolift.exe"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
; The program speaks French; so does its installer.
!insertmacro MUI_LANGUAGE "French"

Function .onInit
    Call WaitUntilTempoliftClosed
FunctionEnd

Section "tempolift"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    !include "${FILES}/install_files.nsh"
    File "${FILES}/uninstall.exe"
    CreateShortcut "$SMPROGRAMS\tempolift.lnk" "$INSTDIR\tempolift.exe" "" "$INSTDIR\tempolift.exe" 0 \
        SW_SHOWNORMAL "" "${SUMMARY}"
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "tempolift"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tempolift.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd
