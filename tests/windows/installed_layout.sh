# Sourced by the tests of the installer and the uninstaller, after
# on_xvfb.sh: where the installer puts things, as paths of wine's prefix
# $WINEPREFIX seen from here, and the files it installs.
#
# all_gone WHEN  fails (fail, from on_xvfb.sh) naming what an uninstall left
unix_path() { "$WINE" winepath -u "$1" 2>/dev/null; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\tempolift'
install_dir=$(unix_path 'C:\Program Files\tempolift')
shortcut=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\tempolift.lnk')
installed_files="tempolift.exe libtempolift_gui.dll tempolift.png LICENSE.txt uninstall.exe"

# The uninstaller's copy deletes uninstall.exe and the folder once the
# uninstaller has ended: waits for the folder to go, then names what is left.
all_gone() {
    for _ in $(seq 300); do
        [ -e "$install_dir" ] || break
        sleep 0.1
    done
    [ -e "$install_dir" ] && fail "$1: left behind: $(ls -A "$install_dir")"
    [ -e "$shortcut" ] && fail "$1: left behind: the Start-menu entry"
    "$WINE" reg query "$key" >/dev/null 2>&1 && fail "$1: left behind: the uninstall entry"
    return 0
}
