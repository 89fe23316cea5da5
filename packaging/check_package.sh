#!/usr/bin/env bash
# Builds the Debian package of a build tree and checks it as Debian would:
# lintian on the package; then, unpacked, its control fields, its layout
# (check_layout.sh), the stripped program's exports, and that the unpacked
# launcher starts the game in an X session and ends it on a close request.
#
#   check_package.sh BUILD VERSION RESOURCES XSESSION
set -u
build=$1 version=$2 resources=$3 xsession=$4
skip() { echo "SKIP: $*"; exit 77; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian nm readelf c++filt file; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 143' TERM INT HUP
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package target's own configuration, written into a folder of its own.
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/out/flitzquast_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(cd "$work/out" && echo *.deb)"

root=$work/root
dpkg-deb -x "$deb" "$root"

# lintian's errors and warnings fail, with one exception: its tag
# appstream-metadata-validation-failed only says that "appstreamcli
# validate-tree" failed on the package, without the findings; where it is the
# only one, the same validation of the unpacked package decides, by the rule
# of check_appstream.sh (the missing homepage alone passes, with a note).
if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  # One tag a line: "E: <package>[ <type>]: <tag>[ <context>]", W for a warning.
  failing=$(sed -nE 's/^[EW]: [^:]+: ([a-z0-9][a-z0-9+.-]*)( .*)?$/\1/p' "$work/lintian.log" | sort -u)
  if [ "$failing" != appstream-metadata-validation-failed ]; then
    cat "$work/lintian.log" >&2
    fail "lintian rejects the package"
  fi
  grep -E '^[EWI]: ' "$work/lintian.log"
  "$(dirname "$0")/check_appstream.sh" validate-tree "$root" ||
    fail "lintian rejects the package: appstream-metadata-validation-failed"
  echo "note: lintian: its only error or warning is appstream-metadata-validation-failed, which stands for the appstreamcli validate-tree report above, accepted"
fi

field() { dpkg-deb -f "$deb" "$1"; }
while IFS='|' read -r name value; do
  [ "$(field "$name")" = "$value" ] || fail "the control field $name is '$(field "$name")', expected '$value'"
done <<FIELDS
Package|flitzquast
Version|$version
Section|games
Priority|optional
FIELDS
field Maintainer | grep -qE '^[^<>]+ <[^@<> ]+@[^@<> ]+>$' || fail "the maintainer '$(field Maintainer)' is not 'Name <address>'"
[ "$(field Description | wc -l)" -ge 3 ] || fail "the description has no long part: $(field Description)"
# Depends: the two that are found by place, and libraries that dpkg-shlibdeps saw linked.
depends=$(field Depends | sed 's/, /\n/g')
for needed in "timgm6mb-soundfont | fluid-soundfont-gm" fonts-dejavu-core "libsdl2-2.0-0 (>=" "libsdl2-mixer-2.0-0 (>=" "libfreetype6 (>=" "libfontconfig1 (>=" "libc6 (>="; do
  grep -qF -- "$needed" <<<"$depends" || fail "Depends lacks '$needed': $(field Depends)"
done

[ "$(ls -A "$root")" = usr ] || fail "the package installs outside /usr: $(ls -A "$root")"
"$(dirname "$0")/check_layout.sh" "$root/usr" games share/games/flitzquast /usr/games/flitzquast "$resources" || exit $?

# Stripped, and exporting the wave player's operations and nothing else of
# its own. Exported too, and not the program's: the linker's three markers,
# and what a library that the program loads defines as well, which the
# linker exports from the program so that there is one of it: the libraries'
# data copied into the program (copy relocations), the C++ library's
# functions of which the compiler left an inline copy in the program
# (GCC 14's std::exception_ptr destructor), and a name of the C start files
# that a library exports too (_IO_stdin_used, by Debian 13's libcap).
program=$root/usr/libexec/flitzquast/flitzquast
file -b "$program" | grep -q ', stripped' || fail "the program is not stripped: $(file -b "$program")"
ldd "$program" >"$work/ldd" 2>&1 || { cat "$work/ldd" >&2; fail "ldd cannot list the program's libraries"; }
! grep -F 'not found' "$work/ldd" >&2 || fail "the program's libraries are not all found"
# "name => /path (address)", or "/path (address)" for the dynamic loader.
awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }' "$work/ldd" | sort -u >"$work/libraries"
[ -s "$work/libraries" ] || { cat "$work/ldd" >&2; fail "ldd named no library of the program"; }
: >"$work/defined"
while read -r library; do
  nm -D --defined-only "$library" >>"$work/defined" || fail "nm cannot read $library"
done <"$work/libraries"
# "address type name[@[@]version]"
awk 'NF >= 3 { sub(/@.*/, "", $3); print $3 }' "$work/defined" | sort -u >"$work/theirs"
nm -D --defined-only "$program" | awk '{ sub(/@.*/, "", $3); print $3 }' | grep -vxE '_edata|_end|__bss_start' | sort -u |
  comm -23 - "$work/theirs" | c++filt | sort -u >"$work/exports"
sort >"$work/expected" <<'EXPORTS'
Sound::Register()
TWavePlay::ChangeSoundName(System::AnsiString)
TWavePlay::ChangeSoundType(TSoundType)
TWavePlay::Close()
TWavePlay::LoadSound()
TWavePlay::Open()
TWavePlay::OpenClose(bool)
TWavePlay::Play()
TWavePlay::Stop()
TWavePlay::TWavePlay(Classes::TComponent*)
TWavePlay::~TWavePlay()
EXPORTS
diff "$work/expected" "$work/exports" >"$work/exports.diff" ||
  { cat "$work/exports.diff" >&2; fail "the program's exports differ from the wave player's operations (< missing, > extra)"; }

"$xsession" --wm openbox -- "$(dirname "$0")/check_launcher_x.sh" "$root" || exit $?
echo "PASS: package $(basename "$deb"): lintian, control fields, layout, exports, launcher"
