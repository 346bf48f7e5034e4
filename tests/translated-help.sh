#!/usr/bin/env bash
# The program's --help in the desktop's language: LANGUAGE first, then
# LC_ALL, LC_MESSAGES and LANG; English where none is spoken.
# Usage: translated-help.sh FOLVANE
set -euo pipefail
folvane=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
help_in() { env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" "$folvane" --help; }
de=$(help_in LANG=de_DE.UTF-8)
grep -q '^Aufruf: ' <<< "$de" || fail "Qt's own German: $de"
grep -q '^Liest einen Ordner voller Bilder' <<< "$de" || fail "German help: $de"
grep -q 'Archiven (.cbz .zip .cbr .rar .cb7 .7z .cbt .tar) und PDF-Dateien' <<< "$de" || fail "books in German help"
help_in LANG=en_US.UTF-8 LANGUAGE=ja:de | grep -q '^フォルダーの画像を' || fail "LANGUAGE=ja:de is not Japanese"
help_in LANG=de_DE.UTF-8 LANGUAGE=zz | grep -q '^Liest einen' || fail "LANGUAGE=zz passes over to LANG=de_DE"
help_in LANG=en_US.UTF-8 LC_MESSAGES=de_DE.UTF-8 | grep -q '^Liest einen' || fail "LC_MESSAGES=de_DE is not German"
help_in LANG=de_DE.UTF-8 LC_ALL=ja_JP.UTF-8 | grep -q '^フォルダーの画像を' || fail "LC_ALL=ja_JP is not Japanese"
en=$(help_in LANG=fr_FR.UTF-8)
grep -q '^Reads a folder of images' <<< "$en" || fail "French falls back to English: $en"
grep -q 'PDF files' <<< "$en" || fail "--help names PDF files"
echo "translated help: OK"
