; tempolift's uninstaller, uninstall.exe in the installed folder: removes
; every file, shortcut and registry key the installer made, and only those.
; Its status says whether it did: 0 once all is gone, 2 when a running
; tempolift stopped it before it changed anything.
;
; makensis -DVERSION=x.y.z -DRUNNING_MUTEX=NAME -DICON=FILE -DFILES=DIR -DOUTFILE=FILE uninstall.nsi
;   FILES  the folder of uninstall_files.nsh, which deletes each file of the program's folder
;
; uninstall.exe /REMOVE=DIR is its own last step, run by a copy of itself in
; the temporary folder: a program cannot delete its own file while it runs,
; and the system does not let it move it either.
!include "common.nsh"
!include "FileFunc.nsh"

Name "tempolift ${VERSION}"
Caption "Désinstallation de tempolift ${VERSION}"
OutFile "${OUTFILE}"
VIAddVersionKey /LANG=1036 "FileDescription" "Désinstallation de tempolift ${VERSION}"

!define MUI_PAGE_HEADER_TEXT "Désinstallation en cours"
!define MUI_PAGE_HEADER_SUBTEXT "Veuillez patienter pendant la désinstallation de tempolift."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Désinstallation terminée"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "tempolift a été désinstallé."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Désinstallation interrompue"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "tempolift n’a pas été entièrement désinstallé."
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

; Waits for uninstall.exe in DIR to end, deletes it, then DIR if that left
; it empty; this copy goes at the next start of the system.
Function RemoveUninstaller
    Exch $0
    ${ForEach} $1 1 300 + 1
        Delete "$0\uninstall.exe"
        ${IfNot} ${FileExists} "$0\uninstall.exe"
            ${Break}
        ${EndIf}
        Sleep 100
    ${Next}
    RMDir "$0"
    Delete /REBOOTOK "$EXEPATH"
FunctionEnd

Function .onInit
    ${GetOptions} $CMDLINE "/REMOVE=" $0
    ${IfNot} ${Errors}
        Push $0
        Call RemoveUninstaller
        Quit
    ${EndIf}
    ; The folder it was installed into is its own.
    StrCpy $INSTDIR $EXEDIR
    Call WaitUntilTempoliftClosed
    MessageBox MB_YESNO|MB_ICONQUESTION "Désinstaller tempolift ${VERSION} de $INSTDIR ?" /SD IDYES IDYES +3
        SetErrorLevel 1
        Quit
FunctionEnd

; Each file by name, then the folder only if that left it empty: a folder
; the user chose may hold files of their own.
Section
    SetShellVarContext all
    Delete "$SMPROGRAMS\tempolift.lnk"
    !include "${FILES}/uninstall_files.nsh"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    GetTempFileName $0
    Rename $0 "$0.exe"
    CopyFiles /SILENT "$EXEPATH" "$0.exe"
    Exec '"$0.exe" /S /REMOVE=$INSTDIR'
SectionEnd
