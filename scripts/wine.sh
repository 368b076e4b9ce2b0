# Sourced by the scripts that run Windows programs: Debian's Wine loader
# (not on PATH) and a Wine prefix of one's own, made once.

# The loader: $WINE when set, else Debian's wine64, else whatever is on PATH.
qx415_wine() {
  if [ -n "${WINE:-}" ]; then
    echo "$WINE"
  elif [ -x /usr/lib/wine/wine64 ]; then
    echo /usr/lib/wine/wine64
  else
    command -v wine64 || command -v wine
  fi
}

# Makes (once) and exports the Wine prefix DIR, quiet and without desktop
# integration; the Wine server keeps running for the commands that follow.
qx415_wine_prefix() {
  export WINEPREFIX="$1" WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  export WINE="$(qx415_wine)"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot --init >/dev/null 2>&1
    "$(dirname "$WINE")/wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
  fi
}
