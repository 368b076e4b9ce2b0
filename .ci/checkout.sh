# Sourced by the CI scripts that ask git about the tree (the files to
# check, the commit to fetch). CI may run as a user other than the
# checkout's owner, root over a clone it was handed, and git then
# refuses the repository for its "dubious ownership". This trusts this
# checkout alone, for this run alone: a global configuration of the
# run's own that includes the user's and adds the checkout as safe.
# Anything else git cannot read stops the script with git's own message.

qx415_trust_checkout() {
  git rev-parse --git-dir >/dev/null 2>&1 && return 0
  local config="${TMPDIR:-/tmp}/qx415-ci-gitconfig.$(id -u)" user
  {
    for user in "${GIT_CONFIG_GLOBAL:-$HOME/.gitconfig}" "${XDG_CONFIG_HOME:-$HOME/.config}/git/config"; do
      [ -f "$user" ] && [ "$user" != "$config" ] && printf '[include]\n\tpath = %s\n' "$user"
    done
    # The work tree for the checkout's own commands, its .git for a clone
    # made from it.
    printf '[safe]\n\tdirectory = %s\n\tdirectory = %s\n' "$PWD" "$PWD/.git"
  } > "$config"
  export GIT_CONFIG_GLOBAL="$config"
  git rev-parse --git-dir >/dev/null || {
    echo "ci: git cannot read the checkout at $PWD" >&2
    exit 1
  }
}
qx415_trust_checkout
