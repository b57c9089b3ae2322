#!/usr/bin/env bash
# Starts the CUPS scheduler when it is not running and gives it a PDF printer queue, mozhou-pdf,
# whose jobs cups-pdf writes as PDF files into /var/spool/cups-pdf/mozhou. Safe to run again.
set -euo pipefail
queue=mozhou-pdf
out=/var/spool/cups-pdf/mozhou
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

running() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }

if ! grep -qx "Out $out" /etc/cups/cups-pdf.conf; then
  $sudo sed -i -E "s|^#?Out .*|Out $out|" /etc/cups/cups-pdf.conf
fi
$sudo mkdir -p "$out"
$sudo chmod 1777 "$out"
# Ghostscript, as cups-pdf calls it, keeps every character of the job readable in the PDF.
ghostscript=/usr/local/lib/mozhou/cups-pdf-ghostscript
if ! cmp -s "$(dirname "$0")/cups-pdf-ghostscript.sh" "$ghostscript" 2>/dev/null; then
  $sudo install -D -m 755 "$(dirname "$0")/cups-pdf-ghostscript.sh" "$ghostscript"
fi
if ! grep -qx "GhostScript $ghostscript" /etc/cups/cups-pdf.conf; then
  $sudo sed -i -E "s|^#?GhostScript .*|GhostScript $ghostscript|" /etc/cups/cups-pdf.conf
fi

if ! running; then
  $sudo cupsd
  for _ in $(seq 100); do
    running && break
    sleep 0.1
  done
fi
running || { echo "start-cups: the CUPS scheduler did not start" >&2; exit 1; }
lpstat -p "$queue" >/dev/null 2>&1 \
  || $sudo lpadmin -p "$queue" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
# The job reaches cups-pdf as PostScript; Cairo's conversion keeps the text readable in the PDF.
$sudo lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo
