#!/usr/bin/env bash
# The private cupsd of the Win32 spooler tests: the printing tests' cupsd with queue
# "kordal-wine" on DIR/out, plus "kordal-wine-default" on DIR/out-default as its default, so
# the list shows that the default is read and not taken from the order.
#   wine_cupsd.sh start|stop DIR
# Without cupsd "start" leaves no DIR/ready and exits 0: the cases that need it skip.
set -u
here=$(cd "$(dirname "$0")" && pwd)
cupsd_script="$here/../printing/printing_cupsd.sh"
dir=${2:?usage: $0 start|stop DIR}
case "${1:-}" in
stop) exec bash "$cupsd_script" stop "$dir" ;;
start) ;;
*) echo "unknown command: ${1:-}" >&2; exit 2 ;;
esac
bash "$cupsd_script" start "$dir" kordal-wine "file://$dir/out" || exit 1
[ -f "$dir/ready" ] || exit 0
rm -f "$dir/ready"
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
export CUPS_SERVER="$dir/cups.sock"
if timeout 20 "$lpadmin" -p kordal-wine-default -v "file://$dir/out-default" -E -P "$dir/queue.ppd" \
    2>"$dir/log/lpadmin-default.out" &&
  timeout 20 "$lpadmin" -d kordal-wine-default 2>>"$dir/log/lpadmin-default.out"; then
  touch "$dir/ready"
else
  echo "private cupsd not available: $(cat "$dir/log/lpadmin-default.out")" >&2
  bash "$cupsd_script" stop "$dir"
fi
exit 0
