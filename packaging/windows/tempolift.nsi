; The Windows installer: tempolift in Program Files, an entry in the Start
; menu, and an uninstaller, listed in the system's list of programs, that
; removes every file, shortcut and registry key the installer made. Its
; status is 0 once all is in place, and 2 when a running tempolift, or a
; file that another program holds open, stopped it: then nothing changed.
;
; An upgrade replaces every file or none. The installer first makes sure it
; may replace each file it will write, moves the present ones aside, writes
; the new ones and deletes the old ones only once all is written; should a
; file still fail (a full disk), the files it moved aside go back. There is
; one installed copy: an upgrade goes into the installed copy's folder, and
; an install into another folder removes that copy, with its own
; uninstaller, once the new files are in place.
;
; makensis -DVERSION=x.y.z.build -DRUNNING_MUTEX=NAME -DPUBLISHER=TEXT -DCOPYRIGHT=TEXT -DICON=FILE
;          -DSTAGE=DIR -DFILES=DIR -DSUMMARY=TEXT -DOUTFILE=FILE tempolift.nsi
;   STAGE  the installed program's folder, as in the zip
;   FILES  the folder of program_files.nsh, which names each file of STAGE,
;          and of uninstall.exe
;   SUMMARY what tempolift is, in French, for the Start-menu entry
!include "common.nsh"
!include "FileFunc.nsh"

Name "tempolift ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\tempolift"
; An upgrade goes where the installed copy is, unless /D= says otherwise.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de tempolift ${VERSION}"
; A file that cannot be written stops the installation: never a program
; half replaced and reported as installed.
AllowSkipFiles off

!define MUI_FINISHPAGE_RUN "$INSTDIR\tempolift.exe"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Installation interrompue"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "L’installation n’a rien changé."
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
; The program speaks French; so does its installer.
!insertmacro MUI_LANGUAGE "French"

!define GENERIC_WRITE 0x40000000
; Where the present files wait, in the install folder, until the new ones
; are all written.
!define OLD_FILES "ancienne-version"

Var refused    ; the first file that cannot be replaced, or ""
Var changed    ; what the install changed so far: "", "moved" (files aside) or "written"
Var elsewhere  ; the installed copy's folder when it is not $INSTDIR, or ""

Function .onInit
    Call WaitUntilTempoliftClosed
FunctionEnd

; Opens a present file for writing, sharing it with no one: granted only
; while no other program has it open, as the uninstaller will need too.
!macro FILE_FREE NAME
    ${If} $refused == ""
        System::Call 'kernel32::CreateFileW(w "$INSTDIR\${NAME}", i ${GENERIC_WRITE}, i 0, p 0, i ${OPEN_EXISTING}, i 0, p 0) p .r0 ?e'
        Pop $1
        ${If} $0 P<> ${INVALID_HANDLE_VALUE}
            System::Call 'kernel32::CloseHandle(p r0)'
        ${ElseIf} $1 <> ${ERROR_FILE_NOT_FOUND}
        ${AndIf} $1 <> ${ERROR_PATH_NOT_FOUND}
            StrCpy $refused "${NAME}"
        ${EndIf}
    ${EndIf}
!macroend

!macro MOVE_ASIDE NAME
    ${If} $refused == ""
    ${AndIf} ${FileExists} "$INSTDIR\${NAME}"
        ClearErrors
        Rename "$INSTDIR\${NAME}" "$INSTDIR\${OLD_FILES}\${NAME}"
        ${If} ${Errors}
            StrCpy $refused "${NAME}"
        ${EndIf}
    ${EndIf}
!macroend

; The file as it was: the new one, if written, deleted, and the old one, if
; moved aside, back in its place.
!macro PUT_BACK NAME
    ${If} ${FileExists} "$INSTDIR\${OLD_FILES}\${NAME}"
        Delete "$INSTDIR\${NAME}"
        Rename "$INSTDIR\${OLD_FILES}\${NAME}" "$INSTDIR\${NAME}"
    ${ElseIf} $changed == "written"
        ; Every present file was moved aside: this one is new.
        Delete "$INSTDIR\${NAME}"
    ${EndIf}
!macroend

!macro WRITE NAME
    File "${STAGE}/${NAME}"
!macroend

; The installed files, and uninstall.exe.
!macro FOR_EACH_INSTALLED_FILE STEP
    !insertmacro FOR_EACH_PROGRAM_FILE ${STEP}
    !insertmacro ${STEP} "uninstall.exe"
!macroend

; Returns once every file the installer will write into $INSTDIR may be
; replaced, the present ones moved aside; until then the user is asked to
; close what holds one, and a silent run ends with status 2.
Function MoveAsideOldFiles
    check:
    StrCpy $refused ""
    !insertmacro FOR_EACH_INSTALLED_FILE FILE_FREE
    ${If} $refused != ""
        !insertmacro ASK_TO_CLOSE_HOLDER "$INSTDIR\$refused" check
    ${EndIf}
    ; Taken between the check and the move, a file stops the move and those
    ; moved already go back.
    RMDir /r "$INSTDIR\${OLD_FILES}"
    CreateDirectory "$INSTDIR\${OLD_FILES}"
    StrCpy $changed "moved"
    !insertmacro FOR_EACH_INSTALLED_FILE MOVE_ASIDE
    ${If} $refused != ""
        Call PutBackOldFiles
        !insertmacro ASK_TO_CLOSE_HOLDER "$INSTDIR\$refused" check
    ${EndIf}
    StrCpy $refused ""
FunctionEnd

Function PutBackOldFiles
    !insertmacro FOR_EACH_INSTALLED_FILE PUT_BACK
    RMDir "$INSTDIR\${OLD_FILES}"
    ; A folder made for the install, and so empty again, once it is not the
    ; one the installer works in.
    SetOutPath "$TEMP"
    RMDir "$INSTDIR"
    StrCpy $changed ""
FunctionEnd

; The installed copy elsewhere goes by its own uninstaller, which removes
; all of its files or none; while one is held open, the user is asked to
; close what holds it, and a silent run ends with status 2 (and the new
; files go again).
Function RemoveCopyElsewhere
    ${If} $elsewhere == ""
        Return
    ${EndIf}
    remove:
    DetailPrint "Désinstallation de tempolift de $elsewhere"
    ClearErrors
    ExecWait '"$elsewhere\uninstall.exe" /S' $0
    ${If} ${Errors}
    ${OrIf} $0 <> 0
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "tempolift n’a pas pu être désinstallé de $elsewhere : il est ouvert, ou un autre programme tient un de ses fichiers. Fermez-le, puis cliquez sur Réessayer." \
            /SD IDCANCEL IDRETRY remove
        SetErrorLevel 2
        Abort
    ${EndIf}
FunctionEnd

; The installed copy's folder, when it is another one than $INSTDIR and still
; has its uninstaller: an entry whose folder is gone is only replaced.
Function FindCopyElsewhere
    ReadRegStr $elsewhere HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $elsewhere == ""
        Return
    ${EndIf}
    StrCpy $0 $elsewhere
    StrCpy $1 $INSTDIR
    Call SamePath
    ${If} $0 = 1
    ${OrIfNot} ${FileExists} "$elsewhere\uninstall.exe"
        StrCpy $elsewhere ""
    ${EndIf}
FunctionEnd

; A failure once files were moved aside or written (a file that could not
; be written, the copy elsewhere that would not go) puts every file back.
Function .onInstFailed
    ${If} $changed != ""
        Call PutBackOldFiles
    ${EndIf}
FunctionEnd

Section "tempolift"
    SetShellVarContext all
    Call FindCopyElsewhere
    Call MoveAsideOldFiles
    SetOutPath "$INSTDIR"
    StrCpy $changed "written"
    !insertmacro FOR_EACH_PROGRAM_FILE WRITE
    File "${FILES}/uninstall.exe"
    Call RemoveCopyElsewhere
    StrCpy $changed ""
    RMDir /r /REBOOTOK "$INSTDIR\${OLD_FILES}"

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
