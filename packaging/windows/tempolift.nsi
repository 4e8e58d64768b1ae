; The Windows installer: tempolift in Program Files, an entry in the Start
; menu, and an uninstaller, listed in the system's list of programs, that
; removes every file, shortcut and registry key the installer made.
;
; makensis -DVERSION=x.y.z -DSTAGE=DIR -DFILES=DIR -DICON=FILE -DOUTFILE=FILE tempolift.nsi
;   STAGE  the installed program's folder, as in the zip
;   FILES  the folder of install_files.nsh and uninstall_files.nsh, which
;          name each file of STAGE
Unicode true
; A 64-bit installer for a 64-bit program (the default target is 32-bit).
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tempolift"

Name "tempolift ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\tempolift"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "tempolift ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "tempolift"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de tempolift ${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Copyright (c) 2026 the tempolift developers, MIT licence"
VIAddVersionKey /LANG=1036 "CompanyName" "the tempolift developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tempolift.exe"

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The program speaks French; so does its installer.
!insertmacro MUI_LANGUAGE "French"

Section "tempolift"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    !include "${FILES}/install_files.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\tempolift.lnk" "$INSTDIR\tempolift.exe" "" "$INSTDIR\tempolift.exe" 0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "tempolift"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "the tempolift developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tempolift.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Each file by name, then the folder only if that left it empty: a folder
; the user chose may hold files of their own.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\tempolift.lnk"
    !include "${FILES}/uninstall_files.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
