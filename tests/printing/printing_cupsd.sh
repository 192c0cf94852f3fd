#!/usr/bin/env bash
# A private cupsd for tests and benchmarks, configured in its own folder.
#   printing_cupsd.sh start DIR QUEUE DEVICE_URI   starts it and adds QUEUE on DEVICE_URI
#   printing_cupsd.sh stop DIR                     stops it by its saved pid
# Without cupsd or lpadmin, or when it will not start, "start" leaves no DIR/ready and exits 0:
# the tests that need it skip. DIR/cups.sock is the server to use (CUPS_SERVER).
set -u

command=${1:-}
dir=${2:-}
[ -n "$dir" ] || { echo "usage: $0 start|stop DIR [QUEUE DEVICE_URI]" >&2; exit 2; }

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$dir/cupsd.pid"
  fi
  rm -f "$dir/ready"
}

give_up() {
  echo "private cupsd not available: $1" >&2
  [ -f "$dir/log/error_log" ] && tail -n 20 "$dir/log/error_log" >&2
  stop
  exit 0
}

case "$command" in
stop)
  stop
  rm -rf "$dir"
  exit 0
  ;;
start) ;;
*) echo "unknown command: $command" >&2; exit 2 ;;
esac

queue=${3:?queue}
uri=${4:?device uri}
stop
rm -rf "$dir"
mkdir -p "$dir"/{spool,cache,state,log,ppd,bin/filter,bin/backend} || exit 1
# Filters and backends run as an unprivileged user when cupsd runs as root.
chmod 755 "$dir" "$dir/bin" "$dir/bin/filter" "$dir/bin/backend"

cupsd=$(command -v cupsd || true)
[ -n "$cupsd" ] || [ ! -x /usr/sbin/cupsd ] || cupsd=/usr/sbin/cupsd
lpadmin=$(command -v lpadmin || true)
[ -n "$lpadmin" ] || [ ! -x /usr/sbin/lpadmin ] || lpadmin=/usr/sbin/lpadmin
[ -n "$cupsd" ] || give_up "no cupsd"
[ -n "$lpadmin" ] || give_up "no lpadmin"
serverbin=/usr/lib/cups
[ -x "$serverbin/daemon/cups-exec" ] || give_up "no $serverbin/daemon/cups-exec"
ln -s "$serverbin/daemon" "$dir/bin/daemon"
[ -d "$serverbin/notifier" ] && ln -s "$serverbin/notifier" "$dir/bin/notifier"

# The queue's one filter hands every document on unchanged: the device gets the job's bytes.
cat >"$dir/bin/filter/kordal-pass" <<'PASS'
#!/bin/sh
if [ -n "${6:-}" ]; then exec cat -- "$6"; else exec cat; fi
PASS
chmod 755 "$dir/bin/filter/kordal-pass"

# socket://host:port: the system's backend when installed, else a stand-in that copies the job.
if [ -x "$serverbin/backend/socket" ]; then
  ln -s "$serverbin/backend/socket" "$dir/bin/backend/socket"
  echo system >"$dir/socket-backend"
else
  cat >"$dir/bin/backend/socket" <<'SOCKET'
#!/bin/bash
[ $# -eq 0 ] && exit 0
target=${DEVICE_URI#socket://}
target=${target%%/*}
target=${target%%\?*}
exec 3<>"/dev/tcp/${target%:*}/${target##*:}" || exit 1
if [ -n "${6:-}" ]; then cat -- "$6" >&3; else cat >&3; fi
SOCKET
  chmod 755 "$dir/bin/backend/socket"
  echo stand-in >"$dir/socket-backend"
fi

cat >"$dir/queue.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KORDAL.PPD"
*Manufacturer: "Kordal"
*Product: "(Kordal test queue)"
*ModelName: "Kordal pass-through"
*ShortNickName: "Kordal pass-through"
*NickName: "Kordal pass-through"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/vnd.cups-raw 0 kordal-pass"
*cupsFilter: "application/pdf 0 kordal-pass"
*OpenUI *PageSize: PickOne
*DefaultPageSize: X80
*PageSize X80: "<</PageSize[227 800]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: X80
*PageRegion X80: "<</PageSize[227 800]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: X80
*ImageableArea X80: "0 0 227 800"
*DefaultPaperDimension: X80
*PaperDimension X80: "227 800"
PPD

cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

cat >"$dir/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool
ServerBin $dir/bin
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
CONF
if [ "$(id -u)" -eq 0 ]; then
  echo "SystemGroup root" >>"$dir/cups-files.conf"
else
  { echo "User $(id -un)"; echo "Group $(id -gn)"; echo "SystemGroup $(id -gn)"; } >>"$dir/cups-files.conf"
fi

# Never outlives a forgotten stop by more than half an hour.
setsid timeout 1800 "$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
  </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"

export CUPS_SERVER="$dir/cups.sock"
for _ in $(seq 100); do
  [ -S "$dir/cups.sock" ] && break
  kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || give_up "cupsd exited: $(cat "$dir/log/cupsd.out")"
  sleep 0.1
done
[ -S "$dir/cups.sock" ] || give_up "no socket after 10 s"
timeout 20 "$lpadmin" -p "$queue" -v "$uri" -E -P "$dir/queue.ppd" 2>"$dir/log/lpadmin.out" ||
  give_up "lpadmin: $(cat "$dir/log/lpadmin.out")"
touch "$dir/ready"
exit 0
