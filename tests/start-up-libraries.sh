#!/usr/bin/env bash
# The program starts without the libraries of what it does not show: the
# more formats and PDF (they and the AV1 decoders, network module, Kerberos
# and OpenJPEG they pull in), printing, the places store (Qt SQL and its
# driver) and archives (with the compression, crypto and XML libraries they
# pull in) cost every start-up their loading; each module given after the
# program and its viewer module links some of them. Then a run with one
# plain image: once its window is up, none of them is mapped and the PDF
# child has not started.
# Usage: start-up-libraries.sh PROGRAM VIEWER_MODULE MODULE...
set -euo pipefail
program=$1 viewer=$2
shift 2
libraries='lib(avif|jxl|webp|dav1d|aom|hwy|Qt6Pdf|Qt6Network|krb5|openjp2|Qt6PrintSupport|Qt6Sql|qsqlite|archive|xml2|nettle|acl)\.'
# Read whole first: grep -q ending early would fail the pipe.
at_start=$( (ldd "$program"; ldd "$viewer") | awk '{print $1}' | sort -u)
if grep -E "$libraries" <<<"$at_start"; then
  echo "$program loads the libraries above at start-up"
  exit 1
fi
for module in "$@"; do
  in_module=$(ldd "$module")
  if ! grep -Eq "$libraries" <<<"$in_module"; then
    echo "$module links none of the libraries it stands for"
    exit 1
  fi
done

# A private copy with its modules, so that its settings (beside it) are its own.
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
build=$(dirname "$program")
mkdir -p "$work/app" "$work/pages" "$work/home" "$work/config"
cp "$program" "$work/app/"
cp -R "$build/lib" "$work/app/"
convert -size 300x200 xc:'#e8dcc0' "$work/pages/p1.jpg"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/home/cache XDG_RUNTIME_DIR=$work \
  QT_QPA_PLATFORM=offscreen
# Under the thread checker the whole program runs here, Qt's own pooled
# threads with it, whose hand-offs (futex locks built without the checker)
# it reports as races with no frame of ours: this run is about what is
# mapped, so reports do not end it. Our threads are checked by the tests.
[ -n "${TSAN_OPTIONS:-}" ] && export TSAN_OPTIONS="$TSAN_OPTIONS:halt_on_error=0:exitcode=0"
"$work/app/$(basename "$program")" "$work/pages/p1.jpg" & pid=$!
# The settings folder appears once the window is being built; the page
# is on screen a moment later, well before the place is kept (2 s on).
settings="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications"
for _ in $(seq 100); do [ -d "$settings" ] && break; sleep 0.05; done
sleep 0.5
maps=$(cat "/proc/$pid/maps")
pdf_child=
for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null || true); do
  grep -q folvane-pdf "/proc/$child/cmdline" 2>/dev/null && pdf_child=$child
done
kill -TERM "$pid"
wait "$pid" || true
pid=
if grep -Eo "/[^ ]*$libraries[^ ]*" <<<"$maps" | sort -u | grep .; then
  echo "a start with one plain image maps the libraries above"
  exit 1
fi
if [ -n "$pdf_child" ]; then
  echo "a start with one plain image starts the PDF child"
  exit 1
fi
mapped=$(grep -Eo '/[^ ]+\.so[^ ]*$' <<<"$maps" | sort -u | wc -l)
echo "start-up loads $(wc -l <<<"$at_start") libraries (maps $mapped files with one plain image), none of the" \
  "more formats', PDF's, printing's, places' or archives'"
