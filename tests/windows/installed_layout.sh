# Sourced by the tests of the installer and the uninstaller, after
# on_xvfb.sh: where the installer puts things, as paths of wine's prefix
# $WINEPREFIX seen from here, and the files it installs.
unix_path() { "$WINE" winepath -u "$1" 2>/dev/null; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\tempolift'
install_dir=$(unix_path 'C:\Program Files\tempolift')
shortcut=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\tempolift.lnk')
installed_files="tempolift.exe libtempolift_gui.dll tempolift.png LICENSE.txt uninstall.exe"
