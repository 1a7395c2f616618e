# Sourced by the scripts that compile help files: installs the help compiler,
# chmcmd (Debian's fp-utils), when it is missing. Building the program never
# needs it: compiled help files are committed.
ensure_chmcmd() {
    command -v chmcmd >/dev/null && return 0
    echo "Installing the help compiler (fp-utils)"
    local sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends fp-utils >/dev/null
}
