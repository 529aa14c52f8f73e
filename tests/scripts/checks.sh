# Checks shared by the end-to-end scripts: each failed check prints a line and counts in
# $failures, so a script reports every failure, not only the first.
failures=0

check() { # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}
fail() { echo "FAIL: $1"; failures=$((failures + 1)); } # fail DESCRIPTION: a failure said in words
# stop_job PID: ends a background job of this shell while it still runs. A process that has ended
# is reaped at once and its number soon handed to another program (another test's, on a busy
# machine), which a plain kill would end instead.
stop_job() { [ -n "$1" ] && jobs -rp | grep -qx -- "$1" && kill "$1" 2>/dev/null; }
contains() { # contains DESCRIPTION NEEDLE HAYSTACK
  case "$3" in *"$2"*) ;; *) echo "FAIL: $1: [$2] not in [$3]"; failures=$((failures + 1)) ;; esac
}
service_port() { # service_port LOG: the port the local service writing LOG listens on, once it does
  local port _
  for _ in $(seq 200); do
    port=$(sed -n 's/^varnello-service listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$1")
    [ -n "$port" ] && { echo "$port"; return 0; }
    sleep 0.1
  done
  return 1
}
png_size() { # png_size FILE: "WIDTHxHEIGHT" from the PNG header
  python3 - "$1" <<'PY'
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", head[16:24]))
PY
}
melody_second() { # melody_second SOURCE_DIR DEST: the bundled tune cut to its first second
  python3 - "$1/resources/samples/melody.wav" "$2" <<'PY'
import sys, wave
with wave.open(sys.argv[1]) as src, wave.open(sys.argv[2], "wb") as out:
    out.setparams(src.getparams())
    out.writeframes(src.readframes(src.getframerate()))
PY
}
music_library() { # music_library SOURCE_DIR DIR: a music library of one playlist, "Evening", of two
  # songs none of the catalogue's ("Rope Walk", "Lamplighter"), and exports VARNELLO_MUSIC as DIR
  mkdir -p "$2"
  cp "$1/resources/samples/melody.wav" "$2/Rope Walk.wav"
  cp "$1/resources/samples/melody.wav" "$2/Lamplighter.wav"
  printf 'Rope Walk.wav\nLamplighter.wav\n' >"$2/Evening.m3u"
  export VARNELLO_MUSIC=$2
}
# A script of homes against one local service sets $service, $varnello and $work first.
local_client() { # local_client SOURCE_DIR: exports the local service's test client (the only one it knows)
  export QUILLO_CLIENT_ID=varnello-local
  QUILLO_CLIENT_KEY=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['clients'][0]['key'])" \
    "$1/resources/service/quillo/clients.json")
  export QUILLO_CLIENT_KEY
}
service_start() { # service_start [SERVICE_OPTION...]: the service on a free port; sets service_pid and port
  # Emptied here, before the port is looked for: the background job empties it only once it has
  # started, and a service started again would otherwise be found at the port of the last one.
  : >"$work/service.log"
  "$service" --port 0 "$@" >"$work/service.log" 2>&1 &
  service_pid=$!
  port=$(service_port "$work/service.log") || { echo "the service did not start"; cat "$work/service.log"; exit 1; }
}
service_stop() { stop_job "$service_pid"; wait "$service_pid" 2>/dev/null; }
on() { # on HOME ARGS...: varnello in that home (a folder of $work) against the service
  local home=$work/$1; shift
  mkdir -p "$home"
  VARNELLO_HOME=$home "$varnello" --service "127.0.0.1:$port" "$@"
}
searches() { # searches HOME: the IDs of the home's stored searches, sorted, on one line
  on "$1" history 2>/dev/null | sed -n 's/.*\[\(.*\)\]$/\1/p' | sort | paste -sd' '
}
