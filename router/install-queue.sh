#!/usr/bin/env bash
# Installs the virtual printer as a CUPS queue, for those who want to print
# to Zandrel Tessaly from any program.  Run as root:
#
#   router/install-queue.sh BUILD_DIR            install
#   router/install-queue.sh --remove             remove the queue and backend
#
# BUILD_DIR holds router/zndl (the backend) and router/zandrel-tessaly-router.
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
#  - runs the router with -i, which writes the handler entry the backend
#    starts it by, and a default command for printouts when none is set.
set -euo pipefail

QUEUE=ZNDL_Virtual_Printer
INFO="ZNDL Virtual Printer"
HERE="$(cd "$(dirname "$0")" && pwd)"
BACKEND_DIR="$(cups-config --serverbin 2>/dev/null || echo /usr/lib/cups)/backend"

if [ "$(id -u)" -ne 0 ]; then
  echo "install-queue: run this as root" >&2
  exit 1
fi

if [ "${1:-}" = "--remove" ]; then
  lpadmin -x "$QUEUE" 2>/dev/null || true
  rm -f "$BACKEND_DIR/zndl"
  echo "install-queue: removed $QUEUE"
  exit 0
fi

BUILD="${1:?usage: install-queue.sh BUILD_DIR | --remove}"
BACKEND="$BUILD/router/zndl"
ROUTER="$BUILD/router/zandrel-tessaly-router"
for f in "$BACKEND" "$ROUTER"; do
  [ -x "$f" ] || { echo "install-queue: $f is missing; build first" >&2; exit 1; }
done
command -v lpadmin >/dev/null || { echo "install-queue: the CUPS server is not installed" >&2; exit 1; }
CUPSD_CONF="$(cups-config --serverroot 2>/dev/null || echo /etc/cups)/cupsd.conf"
grep -q '^<Policy authenticated>' "$CUPSD_CONF" 2>/dev/null || {
  echo "install-queue: $CUPSD_CONF has no policy \"authenticated\"; add CUPS' default one first" >&2
  exit 1
}

install -m 0700 -o root -g root "$BACKEND" "$BACKEND_DIR/zndl"
lpadmin -p "$QUEUE" -D "$INFO" -v zndl:/ -P "$HERE/zndl-virtual-printer.ppd" -E \
  -o printer-error-policy=abort-job -o printer-op-policy=authenticated
"$ROUTER" -i
echo "install-queue: $QUEUE is ready; each user may run '$ROUTER -c' to choose where printouts go"
