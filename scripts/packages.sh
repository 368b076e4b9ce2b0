# Sourced by the set-up scripts: installs the Debian or Ubuntu packages
# named in $@ that are missing, with sudo when not root, saying what it
# installs. On other systems it only names the missing ones' commands.

qx415_install_missing() {
  if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "qx415: not a Debian or Ubuntu system; make sure these are installed: $*" >&2
    return 0
  fi
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "qx415: these packages are missing and there is no sudo to install them: ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "qx415: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# As many compile jobs as there are cores, but no more than the memory
# holds (about 1 GB each, the largest of our compiles); QX415_JOBS, when
# set, says how many instead.
qx415_jobs() {
  if [ -n "${QX415_JOBS:-}" ]; then
    echo "$QX415_JOBS"
    return
  fi
  local cores mem_kb
  cores="$(nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)"
  mem_kb="$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)"
  if [ "${mem_kb:-0}" -gt 0 ]; then
    local by_memory=$((mem_kb / 1000000))
    ((by_memory < 1)) && by_memory=1
    ((by_memory < cores)) && cores=$by_memory
  fi
  echo "$cores"
}

# What building and running the demonstration needs.
QX415_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libncurses-dev zlib1g-dev libgif-dev)

# cmake -S . -B DIR with Ninja, or with whatever generator DIR was first
# configured with.
qx415_configure() {
  local dir="$1"
  shift
  if [ -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "$@" >/dev/null
  else
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  fi
}
