; What the installer and the uninstaller share. Both are ordinary NSIS
; programs (the uninstaller is no NSIS uninstaller: those hand their work to
; a copy of themselves and return 0 at once, so that a script could never
; learn that an uninstall failed).
;
; makensis defines: VERSION (x.y.z.build), RUNNING_MUTEX (the name every
; running tempolift.exe holds), PUBLISHER (who holds the copyright),
; COPYRIGHT (the line that says so), ICON (the .ico file), FILES (the folder
; of program_files.nsh, which names each file of the program's folder).
Unicode true
; A 64-bit program for a 64-bit one (the default target is 32-bit).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
BrandingText "tempolift ${VERSION}"

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tempolift"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductName" "tempolift"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "${COPYRIGHT}, licence MIT"
VIAddVersionKey /LANG=1036 "CompanyName" "${PUBLISHER}"

!define MUI_ICON "${ICON}"

; Returns while no tempolift runs. A running one holds its executable and
; its window module open, so neither could be replaced nor deleted: the user
; is asked to close it, and a silent run ends with status 2, having changed
; nothing.
Function WaitUntilTempoliftClosed
    check:
    ; Opened only to see that it exists; the handle is closed at once. The
    ; name may exist and still be closed to us (another user's program).
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\${RUNNING_MUTEX}") p .r0 ?e'
    Pop $1
    ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
    ${ElseIf} $1 <> 5  ; ERROR_ACCESS_DENIED
        Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "tempolift est ouvert. Fermez-le, puis cliquez sur Réessayer." \
        /SD IDCANCEL IDRETRY check
    SetErrorLevel 2
    Quit
FunctionEnd

!define OPEN_EXISTING 3
!define INVALID_HANDLE_VALUE -1
!define ERROR_FILE_NOT_FOUND 2
!define ERROR_PATH_NOT_FOUND 3

; Gives each file of the program's folder to the macro STEP, by its name.
!macro FOR_EACH_PROGRAM_FILE STEP
    !define /redef PROGRAM_FILE_STEP "${STEP}"
    !include "${FILES}/program_files.nsh"
!macroend

; Says that FILE is open in another program, which keeps it from being
; replaced or deleted: the user closes that program and goes on at RETRY; on
; Cancel, and at once when silent, the run stops there with status 2. The
; caller has changed nothing.
!macro ASK_TO_CLOSE_HOLDER FILE RETRY
    DetailPrint "${FILE} est ouvert par un autre programme."
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "${FILE} est ouvert par un autre programme. Fermez-le, puis cliquez sur Réessayer." \
        /SD IDCANCEL IDRETRY ${RETRY}
    SetErrorLevel 2
    Abort
!macroend

; $0 = 1 when the paths $0 and $1 name one file or folder that exists, however
; each is written (case, long or short names), else 0. Changes $1.
Function SamePath
    GetFullPathName /SHORT $0 $0
    GetFullPathName /SHORT $1 $1
    ${If} $0 != ""
    ${AndIf} $0 == $1
        StrCpy $0 1
    ${Else}
        StrCpy $0 0
    ${EndIf}
FunctionEnd
