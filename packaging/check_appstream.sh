#!/usr/bin/env bash
# Validates AppStream metadata with appstreamcli, offline, and judges its
# findings the same way whichever AppStream the release has (0.16 on
# Debian 12, 1.0 on Debian 13, 1.2 on testing):
#   - it passes when appstreamcli passes it (its infos and pedantic hints shown);
#   - the project has no homepage, and the metadata names none: where
#     url-homepage-missing (AppStream 1.0 on, a warning) is the only error or
#     warning, it passes with a note that names it;
#   - any other error or warning fails, and so does a failure whose findings
#     cannot be read.
#
#   check_appstream.sh validate FILE        the metadata file, --pedantic
#   check_appstream.sh validate-tree ROOT   an installed tree, as lintian checks a package
#
# appstreamcli's text report is read, one finding a line on each of these
# releases: "S: <component id>:<line or ~>: <tag>[ <hint>]", S being E(rror),
# W(arning), I(nfo) or P(edantic); in validate-tree the lines are indented.
# (Its YAML report is no steadier: 1.2 writes it in flow style.)
set -u
mode=$1 target=$2
accepted=url-homepage-missing
case "$mode" in
  validate)      args=(validate --no-net --pedantic "$target") ;;
  validate-tree) args=(validate-tree --no-net "$target") ;;
  *) echo "usage: check_appstream.sh validate FILE | validate-tree ROOT" >&2; exit 2 ;;
esac

report=$(LC_ALL=C.UTF-8 appstreamcli "${args[@]}" 2>&1)
status=$?
printf '%s\n' "$report"
[ "$status" -eq 0 ] && exit 0

# The first ":<line>: " ends the location (a component id may hold a space).
failing=$(perl -ne 'print "$1\n" if /^ *[EW]: .*?:(?:[0-9]+|~): ([A-Za-z0-9_-]+)(?: |$)/' <<<"$report" | sort -u)
if [ -z "$failing" ]; then
  echo "FAIL: appstreamcli ${args[*]} failed (exit code $status) without a finding that this check can read" >&2
  exit 1
fi
if [ "$failing" = "$accepted" ]; then
  echo "note: appstreamcli $mode: its only error or warning is $accepted; the project has no homepage, so the metadata names none"
  exit 0
fi
echo "FAIL: appstreamcli $mode rejects the metadata: $(paste -sd " " <<<"$failing")" >&2
exit 1
