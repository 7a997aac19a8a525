#!/bin/sh
# Makes the demo that the tour runs on, afresh:
#   DIR/repo      a repository with a few commits and local changes (a
#                 modified file, a staged new file, an untracked file)
#   DIR/remote.git  its bare remote on disk, one commit ahead
#   DIR/program   the program's directory: the data drawers and the README
#                 beside the program, a settings file and a repository list
#                 naming DIR/repo as current
#   DIR/gitconfig the global git configuration of the demo's runs
#                 (scripts/in-demo.sh), in place of the user's
#
#   scripts/make-demo.sh [DIR [DATA]]
#
# DIR defaults to build/demo, DATA (the drawer holding images, git.ignore,
# git.help, licences and README.md) to build/bin. The user's repositories and git
# configuration are neither read nor changed: git runs here without the
# global and system files, and the demo repository carries its own identity
# and the settings the tour's pull and commit need.
set -e
cd "$(dirname "$0")/.."
dir=${1:-build/demo}
data=${2:-build/bin}
marker=.quillmere-demo

# Only a directory this script made is ever removed.
if [ -e "$dir" ]; then
  if [ ! -f "$dir/$marker" ] && [ -n "$(ls -A "$dir")" ]; then
    echo "make-demo: $dir exists and is not a demo made here; not touched" >&2
    exit 1
  fi
  rm -rf "$dir"
fi
mkdir -p "$dir"
: > "$dir/$marker"
dir=$(cd "$dir" && pwd)
data=$(cd "$data" && pwd)

unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE GIT_OBJECT_DIRECTORY GIT_ALTERNATE_OBJECT_DIRECTORIES
export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
export GIT_AUTHOR_NAME="Demo User" GIT_AUTHOR_EMAIL=demo@example.invalid
export GIT_COMMITTER_NAME="Demo User" GIT_COMMITTER_EMAIL=demo@example.invalid

repo=$dir/repo
remote=$dir/remote.git
quiet() { "$@" >/dev/null; }

quiet git init -q --bare -b main "$remote"
quiet git init -q -b main "$repo"
git -C "$repo" config user.name "Demo User"
git -C "$repo" config user.email demo@example.invalid
git -C "$repo" config pull.rebase false
git -C "$repo" config commit.gpgSign false

cat > "$repo/README.md" <<'EOF'
# Garden planner

Plans which vegetables go into which bed, season by season.
EOF
cat > "$repo/beds.txt" <<'EOF'
north bed: carrots
south bed: tomatoes
east bed: beans
west bed: lettuce
EOF
git -C "$repo" add -A && quiet git -C "$repo" commit -q -m "Start the garden planner"

cat > "$repo/seeds.txt" <<'EOF'
carrots: 2 packets
tomatoes: 6 plants
beans: 1 packet
EOF
git -C "$repo" add -A && quiet git -C "$repo" commit -q -m "List the seeds to buy"

printf 'Spring: sow carrots and beans.\n' > "$repo/calendar.txt"
git -C "$repo" add -A && quiet git -C "$repo" commit -q -m "Add a sowing calendar"

git -C "$repo" remote add origin "$remote"
quiet git -C "$repo" push -q -u origin main 2>&1

# Someone else pushes one commit, in a file the local changes leave alone,
# so that the tour's pull is a fast-forward.
quiet git clone -q "$remote" "$dir/other" 2>&1
printf 'Summer: water every evening.\n' >> "$dir/other/calendar.txt"
git -C "$dir/other" add -A && quiet git -C "$dir/other" commit -q -m "Add the summer to the calendar"
quiet git -C "$dir/other" push -q origin main 2>&1
rm -rf "$dir/other"

# The local changes: a modified file, a staged new file, an untracked file.
cat > "$repo/beds.txt" <<'EOF'
north bed: carrots and onions
south bed: tomatoes
east bed: beans
west bed: spinach
EOF
printf 'Check the soil before sowing.\n' > "$repo/notes.txt"
git -C "$repo" add notes.txt
printf 'buy a new rake\n' > "$repo/scratch.txt"

# The program's directory: the data drawers and the README beside the
# program (the Help menu opens PROGDIR:README.md), a settings file and the
# repository list.
program=$dir/program
mkdir -p "$program/settings"
for drawer in images git.ignore git.help licences terminfo README.md; do
  if [ -e "$data/$drawer" ]; then ln -s "$data/$drawer" "$program/$drawer"; fi
done
cat > "$program/settings/quillmere.json" <<'EOF'
{
  "diff": { "accuracyMode": "line", "linesOfContext": 3 },
  "statusBar": {
    "repositoryName": true,
    "repositoryPath": true,
    "repositoryRemote": true,
    "localBranchAndRemote": true,
    "headHash": false
  }
}
EOF
# Host /a/b/c is the platform path a:b/c (escaped for JSON).
platform_path=$(printf '%s' "${repo#/}" | sed 's|/|:|; s|\\|\\\\|g; s|"|\\"|g')
cat > "$program/settings/quillmere.repositories.json" <<EOF
{
  "repositories": [
    { "current": "", "kind": "git", "name": "garden", "path": "$platform_path" }
  ]
}
EOF
# The demo's own global configuration, which scripts/run.sh hands git in
# place of the user's: no hooks, identity or helpers of the user's run in
# the demo, and "Git Config Global..." edits this file. The user's global
# ignore and attributes files (beside ~/.gitconfig or under XDG_CONFIG_HOME)
# are not read either.
cat > "$dir/gitconfig" <<'EOF'
# The demo's own global git configuration (scripts/in-demo.sh).
[core]
	excludesFile = /dev/null
	attributesFile = /dev/null
EOF
echo "demo made in $dir"
