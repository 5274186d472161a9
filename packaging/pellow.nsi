; Pellow's setup program, in French, for the whole machine.
;
; Built by scripts/package:
;   makensis -DVERSION=1.0.0 -DSCR32=... -DSCR64=... -DICON=... -DOUTFILE=... packaging/pellow.nsi
; and, when signing, -DSIGN=<command> that signs the file named last on its
; command line (packaging/sign, for the uninstaller and the setup program).
;
; On 64-bit Windows the 64-bit Pellow.scr goes into the real System32 (this
; program is 32-bit, so file-system redirection is turned off for that copy)
; and the uninstall entry into the 64-bit registry view; on 32-bit Windows the
; 32-bit Pellow.scr goes into System32.
;
; Silent use, as an administrator:
;   Pellow-<version>-setup.exe /S [/ACTIVER=0|1]
; /ACTIVER=0 leaves the current screen saver as it is (the option
; "Utiliser Pellow comme écran de veille" unchecked); the default is 1.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!macro Required NAME
  !ifndef ${NAME}
    !error "${NAME} must be given with -D${NAME}=..."
  !endif
!macroend
!insertmacro Required VERSION
!insertmacro Required SCR32
!insertmacro Required SCR64
!insertmacro Required ICON
!insertmacro Required OUTFILE

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include x64.nsh

!define PRODUCT "Pellow"
!define PUBLISHER "Talvin"
!define SCR_NAME "Pellow.scr"
!define UNINSTALLER "Desinstaller.exe"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellow"
!define DESKTOP_KEY "Control Panel\Desktop"
!define RUNONCE_KEY "Software\Microsoft\Windows\CurrentVersion\RunOnce"
!define SETTINGS_KEY "SOFTWARE\Talvin\ScreenSaver"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATEINIFILE_SENDCHANGE 3

!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"' = 0
  !finalize '"${SIGN}" "%1"' = 0
!endif

Name "${PRODUCT}"
Caption "Installation de ${PRODUCT} ${VERSION}"
UninstallCaption "Désinstallation de ${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; Only the uninstaller lives here; the saver itself goes into System32.
InstallDir "$PROGRAMFILES\${PRODUCT}"
BrandingText "${PUBLISHER}"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!define MUI_WELCOMEPAGE_TEXT "Cet assistant va installer l'économiseur d'écran ${PRODUCT} ${VERSION} pour tous les utilisateurs de cet ordinateur.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Ouvrir les paramètres de l'écran de veille"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenSaverSettings
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishPageShow
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} a été désinstallé de cet ordinateur.$\r$\n$\r$\nVos réglages de ${PRODUCT} sont conservés dans le registre, sous HKEY_CURRENT_USER\${SETTINGS_KEY}.$\r$\n$\r$\nCliquez sur Fermer pour quitter l'assistant."
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "French"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_FRENCH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileDescription" "Installation de ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductVersion" "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_FRENCH} "LegalCopyright" "© ${PUBLISHER}. Tous droits réservés."

; Aborts unless the user is an administrator (the copy goes into System32).
!macro RequireAdmin
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP|MB_OK "Il faut être administrateur de cet ordinateur pour installer ou désinstaller ${PRODUCT}." /SD IDOK
    SetErrorLevel 740
    Quit
  ${EndIf}
!macroend

; The 64-bit view of the registry on 64-bit Windows, the only one elsewhere.
!macro MachineRegView
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
!macroend

Section "${PRODUCT}" SecSaver
  SectionIn RO
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    SetOutPath "$SYSDIR"
    File "/oname=${SCR_NAME}" "${SCR64}"
    ${GetSize} "$SYSDIR" "/M=${SCR_NAME} /S=0K /G=0" $1 $2 $3
    ${EnableX64FSRedirection}
  ${Else}
    SetOutPath "$SYSDIR"
    File "/oname=${SCR_NAME}" "${SCR32}"
    ${GetSize} "$SYSDIR" "/M=${SCR_NAME} /S=0K /G=0" $1 $2 $3
  ${EndIf}

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ${GetSize} "$INSTDIR" "/S=0K" $4 $2 $3
  IntOp $1 $1 + $4

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$SYSDIR\${SCR_NAME},0"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" $1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
SectionEnd

Section "Utiliser Pellow comme écran de veille" SecUse
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SYSDIR\${SCR_NAME}"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  ; Tells the running session as well.
  System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE})'
SectionEnd

Function .onInit
  !insertmacro RequireAdmin
  !insertmacro MachineRegView
  ${If} ${RunningX64}
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ${EndIf}
  ; /ACTIVER=0 (or "non") unchecks the option, in silent mode as in the wizard.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ACTIVER=" $1
  ${IfNot} ${Errors}
    ${If} $1 == "0"
    ${OrIf} $1 == "non"
      !insertmacro UnselectSection ${SecUse}
    ${EndIf}
  ${EndIf}
FunctionEnd

; The settings are offered only when Pellow was just made the screen saver.
Function FinishPageShow
  ${IfNot} ${SectionIsSelected} ${SecUse}
    ${NSD_Uncheck} $mui.FinishPage.Run
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

; The 64-bit control panel on 64-bit Windows: the 32-bit one would list the
; savers of SysWOW64 and miss Pellow.
Function OpenSaverSettings
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
    ${EnableX64FSRedirection}
  ${Else}
    Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro RequireAdmin
  !insertmacro MachineRegView
FunctionEnd

; Deletes VALUE under ROOT\KEY when it names the installed saver ($0, or its
; short form $1), in quotes or not, in any case.
!macro un.DeleteIfPellow ROOT KEY VALUE
  ReadRegStr $2 ${ROOT} "${KEY}" "${VALUE}"
  StrCpy $3 $2 1
  ${If} $3 == '"'
    StrCpy $2 $2 "" 1
    StrCpy $3 $2 1 -1
    ${If} $3 == '"'
      StrCpy $2 $2 -1
    ${EndIf}
  ${EndIf}
  ${If} $2 != ""
    ${If} $2 == $0
    ${OrIf} $2 == $1
      DeleteRegValue ${ROOT} "${KEY}" "${VALUE}"
    ${EndIf}
  ${EndIf}
!macroend

Section "Uninstall"
  StrCpy $0 "$SYSDIR\${SCR_NAME}"
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  GetFullPathName /SHORT $1 $0
  ${If} $1 == ""
    StrCpy $1 $0
  ${EndIf}

  ; Pellow stops being the screen saver; the user's settings stay.
  !insertmacro un.DeleteIfPellow HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ; A start-up guard left armed would start the removed file at the next
  ; start: the machine's entry, or the user's where the machine's could not
  ; be written.
  !insertmacro un.DeleteIfPellow HKLM "${RUNONCE_KEY}" "Talvin"
  !insertmacro un.DeleteIfPellow HKCU "${RUNONCE_KEY}" "Talvin"

  Delete /REBOOTOK "$0"
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}

  DeleteRegKey HKLM "${UNINST_KEY}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
SectionEnd
