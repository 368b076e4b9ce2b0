# Bash completion for qx415 and qx415-headless: their options, the adapter
# names, video modes, colour depths and places, directories for --drive and --png,
# and files for the headless runner's script and recordings. Installed once under each program's name,
# so that bash-completion finds it for either.

_qx415() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD-1]}
  local program=${COMP_WORDS[0]##*/}
  local options="--adapter --mode --mouse --no-mouse --pointing --drive --cwd --help --version"
  if [[ $program == qx415-headless ]]; then
    options+=" --attrs --png --cast --cast-keys --gif --max-wait"
  else
    options+=" --colors --place"
  fi
  COMPREPLY=()

  # "--adapter=m" reaches us as the words --adapter, = and m.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = && COMP_CWORD -ge 2 ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi

  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -- ]]; then
      [[ $program == qx415-headless ]] && _qx415_files -f "$cur"
      return
    fi
  done

  case $prev in
    --adapter) mapfile -t COMPREPLY < <(compgen -W "mono cga ega mcga vga" -- "$cur"); return ;;
    --mode) mapfile -t COMPREPLY < <(compgen -W "0 1 2 3 7" -- "$cur"); return ;;
    --colors) mapfile -t COMPREPLY < <(compgen -W "auto theme 8 16 256 truecolor" -- "$cur"); return ;;
    --place) mapfile -t COMPREPLY < <(compgen -W "centre top-left" -- "$cur"); return ;;
    --drive | --png) _qx415_files -d "$cur"; return ;;
    --cast | --gif) _qx415_files -f "$cur"; return ;;
    --cwd | --max-wait) return ;;  # a DOS path on drive C:, milliseconds
  esac

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  elif [[ $program == qx415-headless ]]; then
    _qx415_files -f "$cur"
  fi
}

# Directories (-d) or files (-f) starting with $2, quoted as file names.
_qx415_files() {
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen "$1" -- "$2")
}

complete -F _qx415 qx415 qx415-headless
