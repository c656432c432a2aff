#!/usr/bin/env bash
# Installs the virtual printer as a CUPS queue, for those who want to print
# to Zandrel Tessaly from any program.  Run as root:
#
#   router/install-queue.sh BUILD_DIR             install
#   router/install-queue.sh --remove [BUILD_DIR]  remove the queue, the backend
#                                                 and the router's entries
#
# BUILD_DIR holds router/zndl (the backend) and router/zandrel-tessaly-router;
# with --remove it is the build folder beside this script when not given.
# Needs the CUPS server and its filters (Debian: cups, cups-filters).
#
# What it does:
#  - copies the backend to CUPS' backend folder with mode 0700, so that CUPS
#    runs it as root; the backend then takes the rights of the user who
#    printed before it reads the job;
#  - adds the queue "ZNDL_Virtual_Printer" (a queue name holds no blanks)
#    with the printer information "ZNDL Virtual Printer", device "zndl:/",
#    and a PPD that has CUPS hand the backend PDF, under the operation
#    policy "authenticated" of CUPS' default configuration: every job is
#    authenticated (locally by the submitter's own credentials), so the
#    user CUPS names for a job is the one who printed it, never a name the
#    job chose; the backend refuses jobs of a queue without it;
#  - the queue is not shared: it hands printouts to the sessions of this
#    machine's users;
#  - its default paper is the locale's (A4, or Letter where that is the
#    custom), else the machine's paper (PAPERSIZE, /etc/papersize);
#  - runs the router with -i, which writes the handler entry the backend
#    starts it by, and a default command for printouts when none is set;
#    --remove runs it with -u, which removes both again.
set -euo pipefail

QUEUE=ZNDL_Virtual_Printer
INFO="ZNDL Virtual Printer"
HERE="$(cd "$(dirname "$0")" && pwd)"
# CUPS_SERVERBIN and CUPS_SERVERROOT name the folders of a CUPS server of
# its own (as CUPS' own programs take them), else the installed one's.
BACKEND_DIR="${CUPS_SERVERBIN:-$(cups-config --serverbin 2>/dev/null || echo /usr/lib/cups)}/backend"

if [ "$(id -u)" -ne 0 ]; then
  echo "install-queue: run this as root" >&2
  exit 1
fi

if [ "${1:-}" = "--remove" ]; then
  BUILD="${2:-$HERE/../build}"
  lpadmin -x "$QUEUE" 2>/dev/null || true
  rm -f "$BACKEND_DIR/zndl"
  if [ -x "$BUILD/router/zandrel-tessaly-router" ]; then
    "$BUILD/router/zandrel-tessaly-router" -u
  else
    echo "install-queue: $BUILD/router/zandrel-tessaly-router is missing: the router's entries in virtualprinter.ini stay; name the build folder after --remove" >&2
  fi
  echo "install-queue: removed $QUEUE"
  exit 0
fi

# The paper of the locale (LC_ALL over LC_PAPER over LANG): Letter in the
# countries that use it, A4 elsewhere; none for C and POSIX.
locale_paper() {
  local name="${LC_ALL:-${LC_PAPER:-${LANG:-}}}"
  name="${name%%.*}"
  name="${name%%@*}"
  case "$name" in
    ""|C|POSIX) return 1 ;;
    *_US|*_CA|*_MX|*_CL|*_CO|*_VE|*_PH|*_PR|*_CR|*_GT|*_SV|*_NI|*_PA|*_DO) echo Letter ;;
    *_*) echo A4 ;;
    *) return 1 ;;
  esac
}

# The machine's paper as libpaper keeps it.
machine_paper() {
  local p="${PAPERSIZE:-}"
  [ -n "$p" ] || p="$(sed -n '/^[[:space:]]*[^#[:space:]]/{s/[[:space:]]//g;p;q}' "${PAPERCONF:-/etc/papersize}" 2>/dev/null || true)"
  case "${p,,}" in
    a4) echo A4 ;;
    letter) echo Letter ;;
    legal) echo Legal ;;
    *) return 1 ;;
  esac
}

BUILD="${1:?usage: install-queue.sh BUILD_DIR | --remove}"
BACKEND="$BUILD/router/zndl"
ROUTER="$BUILD/router/zandrel-tessaly-router"
for f in "$BACKEND" "$ROUTER"; do
  [ -x "$f" ] || { echo "install-queue: $f is missing; build first" >&2; exit 1; }
done
command -v lpadmin >/dev/null || { echo "install-queue: the CUPS server is not installed" >&2; exit 1; }
CUPSD_CONF="${CUPS_SERVERROOT:-$(cups-config --serverroot 2>/dev/null || echo /etc/cups)}/cupsd.conf"
grep -q '^<Policy authenticated>' "$CUPSD_CONF" 2>/dev/null || {
  echo "install-queue: $CUPSD_CONF has no policy \"authenticated\"; add CUPS' default one first" >&2
  exit 1
}

PAPER="$(locale_paper || machine_paper || echo Letter)"
PPD="$(mktemp)"
trap 'rm -f "$PPD"' EXIT
sed -E "s/^\*Default(PageSize|PageRegion|ImageableArea|PaperDimension): .*/*Default\1: $PAPER/" \
  "$HERE/zndl-virtual-printer.ppd" >"$PPD"

install -m 0700 -o root -g root "$BACKEND" "$BACKEND_DIR/zndl"
lpadmin -p "$QUEUE" -D "$INFO" -v zndl:/ -P "$PPD" -E \
  -o printer-error-policy=abort-job -o printer-op-policy=authenticated \
  -o printer-is-shared=false
"$ROUTER" -i
echo "install-queue: $QUEUE is ready ($PAPER paper); each user may run '$ROUTER -c' to choose where printouts go"
