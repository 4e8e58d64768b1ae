; tempolift's uninstaller, uninstall.exe in the installed folder: removes
; every file, shortcut and registry key the installer made, and only those:
; the Start-menu entry and the uninstall entry only while they are its own
; folder's (a copy elsewhere may have replaced them). Its status says whether
; it did: 0 once all is gone, 2 when a running tempolift, or another program
; that holds one of its files open, stopped it before it changed anything.
;
; makensis -DVERSION=x.y.z.build -DRUNNING_MUTEX=NAME -DPUBLISHER=TEXT -DCOPYRIGHT=TEXT -DICON=FILE
;          -DFILES=DIR -DOUTFILE=FILE uninstall.nsi
;
; uninstall.exe /AFTER=HANDLE /REMOVE=DIR is its own last step, run by a copy
; of itself in the temporary folder: a program cannot delete its own file
; while it runs, and the system does not let it move it either.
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
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "tempolift n’a pas été désinstallé : rien n’a été supprimé."
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

!define DELETE 0x00010000
!define FileDispositionInfo 4
!define SYNCHRONIZE 0x00100000
!define STARTF_USESTDHANDLES 0x100

Var held           ; how many installed files this uninstaller holds; their handles are on the stack
Var refused        ; the first installed file it could not hold, or ""
Var owns_entry     ; 1 when the uninstall entry is this folder's
Var owns_shortcut  ; 1 when the Start-menu entry starts this folder's tempolift.exe

; Opens an installed file to delete it, sharing it with no one: granted only
; while no other program has it open, and then none can open it. Marked for
; deletion, it goes when its handle closes; until then the mark can be taken
; back, and the file stays as it was. A file already gone is no obstacle.
!macro INSTALLED_FILE NAME
    ${If} $refused == ""
        System::Call 'kernel32::CreateFileW(w "$INSTDIR\${NAME}", i ${DELETE}, i 0, p 0, i ${OPEN_EXISTING}, i 0, p 0) p .r0 ?e'
        Pop $1
        ${If} $0 P= ${INVALID_HANDLE_VALUE}
            ${If} $1 <> ${ERROR_FILE_NOT_FOUND}
                StrCpy $refused "${NAME}"
            ${EndIf}
        ${Else}
            Push $0
            IntOp $held $held + 1
            System::Call 'kernel32::SetFileInformationByHandle(p r0, i ${FileDispositionInfo}, *i 1, i 4) i .r1'
            ${If} $1 = 0
                StrCpy $refused "${NAME}"
            ${EndIf}
        ${EndIf}
    ${EndIf}
!macroend

; Closes the handles of the held files: with $0 = 1 they go, with 0 each
; file's mark is taken back first and all stay.
Function ReleaseInstalledFiles
    ${DoWhile} $held > 0
        Pop $1
        ${If} $0 = 0
            System::Call 'kernel32::SetFileInformationByHandle(p r1, i ${FileDispositionInfo}, *i 0, i 4)'
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r1)'
        IntOp $held $held - 1
    ${Loop}
FunctionEnd

; Starts the copy of this uninstaller at $0 with its last step: it inherits
; a handle to this process, so that it waits for this one to end however
; long the user leaves the last page open, and no other process can take its
; place. It inherits nothing else: no standard stream of whoever ran this one.
Function StartRemover
    System::Call 'kernel32::GetCurrentProcess() p .r1'
    System::Call 'kernel32::DuplicateHandle(p r1, p r1, p r1, *p .r2, i ${SYNCHRONIZE}, i 1, i 0)'
    System::Alloc 104  ; STARTUPINFOW, zeroed
    Pop $3
    System::Call '*$3(i 104)'
    IntPtrOp $4 $3 + 60  ; dwFlags
    System::Call '*$4(i ${STARTF_USESTDHANDLES})'
    System::Alloc 24  ; PROCESS_INFORMATION
    Pop $4
    System::Call 'kernel32::CreateProcessW(p 0, w `"$0" /S /AFTER=$2 /REMOVE=$INSTDIR`, p 0, p 0, i 1, i 0, p 0, p 0, p r3, p r4) i .r5'
    ${If} $5 <> 0
        System::Call '*$4(p .r6, p .r7)'
        System::Call 'kernel32::CloseHandle(p r6)'
        System::Call 'kernel32::CloseHandle(p r7)'
    ${Else}
        ; No copy: uninstall.exe and the folder go at the next start.
        Delete "$0"
        Delete /REBOOTOK "$EXEPATH"
        RMDir /REBOOTOK "$INSTDIR"
    ${EndIf}
    System::Free $3
    System::Free $4
FunctionEnd

; The copy's work: once uninstall.exe in DIR has ended, deletes it, then DIR
; if that left it empty. What the system still keeps from deletion 10 s
; later (a scanner reading the file) goes at its next start, as does this copy.
Function RemoveUninstaller
    Exch $0
    ${GetOptions} $CMDLINE "/AFTER=" $1
    ${IfNot} ${Errors}
        System::Call 'kernel32::WaitForSingleObject(p r1, i -1)'
        System::Call 'kernel32::CloseHandle(p r1)'
    ${EndIf}
    ${ForEach} $1 1 100 + 1
        Delete "$0\uninstall.exe"
        ${IfNot} ${FileExists} "$0\uninstall.exe"
            ${Break}
        ${EndIf}
        Sleep 100
    ${Next}
    Delete /REBOOTOK "$0\uninstall.exe"
    RMDir /REBOOTOK "$0"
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

; $0 = the program that the Start-menu entry starts, or "".
Function ShortcutTarget
    StrCpy $0 ""
    System::Call 'ole32::CoInitialize(p 0)'
    ; CLSID_ShellLink, IID_IShellLinkW; then IID_IPersistFile.
    System::Call 'ole32::CoCreateInstance(g "{00021401-0000-0000-C000-000000000046}", p 0, i 1, \
        g "{000214F9-0000-0000-C000-000000000046}", *p .r1) i .r2'
    ${If} $2 = 0
        System::Call '$1->0(g "{0000010b-0000-0000-C000-000000000046}", *p .r3) i .r2'  ; QueryInterface
        ${If} $2 = 0
            System::Call '$3->5(w "$SMPROGRAMS\tempolift.lnk", i 0) i .r2'  ; IPersistFile::Load
            ${If} $2 = 0
                System::Call '$1->3(w .r0, i ${NSIS_MAX_STRLEN}, p 0, i 0)'  ; IShellLinkW::GetPath
            ${EndIf}
            System::Call '$3->2()'
        ${EndIf}
        System::Call '$1->2()'
    ${EndIf}
FunctionEnd

; Which of the two entries are this folder's, read while its files are there
; to compare paths with.
Function FindOwnEntries
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $1 $INSTDIR
    Call SamePath
    StrCpy $owns_entry $0
    Call ShortcutTarget
    StrCpy $1 "$INSTDIR\tempolift.exe"
    Call SamePath
    StrCpy $owns_shortcut $0
FunctionEnd

; Every installed file is held first: while one is open in another program,
; nothing is deleted and the uninstall entry stays, so that the uninstaller
; can be run again. Then the files go at once, and the shortcut and the
; entry after them, where they are this folder's; the folder only if that
; left it empty: a folder the user chose may hold files of their own.
Section
    SetShellVarContext all
    Call FindOwnEntries
    hold:
    StrCpy $held 0
    StrCpy $refused ""
    !insertmacro FOR_EACH_PROGRAM_FILE INSTALLED_FILE
    ${If} $refused != ""
        StrCpy $0 0
        Call ReleaseInstalledFiles
        !insertmacro ASK_TO_CLOSE_HOLDER "$INSTDIR\$refused" hold
    ${EndIf}
    StrCpy $0 1
    Call ReleaseInstalledFiles
    ${If} $owns_shortcut = 1
        Delete "$SMPROGRAMS\tempolift.lnk"
    ${EndIf}
    ${If} $owns_entry = 1
        DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ${EndIf}
    GetTempFileName $0
    Rename $0 "$0.exe"
    CopyFiles /SILENT "$EXEPATH" "$0.exe"
    StrCpy $0 "$0.exe"
    Call StartRemover
SectionEnd
