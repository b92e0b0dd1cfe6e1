; The FERNO setup program: installs ferno.exe for the current user, without administrator
; rights, with a Start-menu entry and an uninstaller listed among the installed programs.
; The groups' files and backups (LocalAppData\FERNO) are the users' and are never removed.
; makensis -DVERSION=x.y.z -DPROGRAM=path\to\ferno.exe -DICON=path\to\icon.ico -DOUTFILE=setup.exe ferno.nsi
; A 64-bit setup program for a 64-bit program (and for Wine without 32-bit support).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\FERNO"

Name "FERNO"
Caption "FERNO ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\FERNO"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "FERNO ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "FERNO"
VIAddVersionKey "FileDescription" "FERNO setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Jaleko"
VIAddVersionKey "LegalCopyright" "Jaleko"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "FERNO"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=ferno.exe" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\FERNO.lnk" "$INSTDIR\ferno.exe" "" "$INSTDIR\ferno.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "FERNO"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Jaleko"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ferno.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes only what the setup program put in place.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\FERNO.lnk"
  Delete "$INSTDIR\ferno.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
