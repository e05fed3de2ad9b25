#!/usr/bin/env bash
# Starts and stops the loopback servers the tests use:
#   a throwaway PostgreSQL cluster (initdb in a temporary folder, 127.0.0.1 only, a free port)
#   a capturing SMTP server (aiosmtpd) that writes every received message to a folder.
# usage: test-servers.sh start|stop DIR
# DIR receives pg.env and smtp.env (KEY=VALUE lines) that the tests read.
# A test that takes its server away starts a private cluster of its own, so that the shared one
# stays up for the tests running beside it:
#   test-servers.sh pg-start DIR    a PostgreSQL cluster alone (pg.env in DIR)
#   test-servers.sh pg-pause DIR    stops that server, keeping its data and port
#   test-servers.sh pg-resume DIR   starts it again on the same port
#   test-servers.sh pg-freeze DIR   stops every process of that server by SIGSTOP: the server
#                                   keeps its connections but answers nothing
#   test-servers.sh pg-thaw DIR     lets them run again (SIGCONT)
#   test-servers.sh stop DIR        stops it and removes it
set -euo pipefail

action=${1:?start or stop}
dir=${2:?folder for the server descriptions}
here=$(cd "$(dirname "$0")" && pwd)
pg_user=velquin
pg_password=velquin-test-password
pg_database=velquin_test
smtp_user=velquin
smtp_password=velquin-smtp-password

free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

pg_bin() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$d" ] && [ -x "$d/initdb" ] || { echo "PostgreSQL server binaries not found (package postgresql)" >&2; return 1; }
  echo "$d"
}

# Runs a command as the owner of the cluster: initdb and the server refuse to run as root.
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# Whether process $1 still runs a command line holding $2: a process id written down by a server
# that has since ended may belong to any process now (a test's program among them).
runs() {
  [ -n "$1" ] && [ -r "/proc/$1/cmdline" ] && tr '\0' ' ' < "/proc/$1/cmdline" | grep -qF -- "$2"
}

# The processes of the cluster: its server first, then every process it started.
cluster_pids() {
  local root pid
  root=$(cat "$dir/pg.root" 2>/dev/null) || return 0
  [ -f "$root/data/postmaster.pid" ] || return 0
  pid=$(head -n 1 "$root/data/postmaster.pid")
  runs "$pid" "$root/data" || return 0
  echo "$pid"
  ps -o pid= --ppid "$pid" || true
}

freeze_pg() {
  local pid
  for pid in $(cluster_pids); do kill -STOP "$pid"; done
}

thaw_pg() {
  local pid
  for pid in $(cluster_pids); do kill -CONT "$pid" 2>/dev/null || true; done
}

stop_all() {
  if [ -f "$dir/pg.root" ]; then
    local root bin
    # A frozen server would never take the stop signal.
    thaw_pg
    root=$(cat "$dir/pg.root")
    # pg_ctl signals the process its pid file names, whatever that process is now.
    if bin=$(pg_bin) && [ -d "$root/data" ] && [ -n "$(cluster_pids)" ]; then
      as_pg "$bin/pg_ctl" -D "$root/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$root"
  fi
  if [ -f "$dir/smtp.pid" ] && runs "$(cat "$dir/smtp.pid")" smtp-capture.py; then
    kill "$(cat "$dir/smtp.pid")" 2>/dev/null || true
  fi
  if [ -f "$dir/smtp.root" ]; then
    rm -rf "$(cat "$dir/smtp.root")"
  fi
  rm -f "$dir/pg.env" "$dir/pg.root" "$dir/smtp.env" "$dir/smtp.pid" "$dir/smtp.root"
}

# Starts the server of the cluster in $1 on port $2.
run_pg() {
  local bin=$1 root=$2 port=$3
  as_pg "$bin/pg_ctl" -D "$root/data" -l "$root/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$root/data -c fsync=off" \
    start >/dev/null || { cat "$root/server.log" >&2; return 1; }
}

pause_pg() {
  local root bin
  root=$(cat "$dir/pg.root")
  bin=$(pg_bin)
  as_pg "$bin/pg_ctl" -D "$root/data" -m fast -w -t 60 stop >/dev/null
}

resume_pg() {
  local root bin port
  root=$(cat "$dir/pg.root")
  bin=$(pg_bin)
  port=$(sed -n 's/^port=//p' "$dir/pg.env")
  run_pg "$bin" "$root" "$port"
}

start_pg() {
  local bin root port
  bin=$(pg_bin)
  root=$(mktemp -d /tmp/velquin-pg.XXXXXX)
  echo "$root" > "$dir/pg.root"
  chmod 755 "$root"
  printf '%s\n' "$pg_password" > "$root/pwfile"
  if [ "$(id -u)" -eq 0 ]; then chown -R postgres:postgres "$root"; fi
  as_pg "$bin/initdb" -D "$root/data" -U "$pg_user" --pwfile="$root/pwfile" \
    --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 --no-sync >"$root/initdb.log" 2>&1 ||
    { cat "$root/initdb.log" >&2; return 1; }
  rm -f "$root/pwfile"
  port=$(free_port)
  run_pg "$bin" "$root" "$port"
  PGPASSWORD=$pg_password "$bin/psql" -q -h 127.0.0.1 -p "$port" -U "$pg_user" -d postgres \
    -c "CREATE DATABASE $pg_database" >/dev/null
  printf 'host=127.0.0.1\nport=%s\nuser=%s\npassword=%s\ndatabase=%s\n' \
    "$port" "$pg_user" "$pg_password" "$pg_database" > "$dir/pg.env"
  echo "PostgreSQL test server on 127.0.0.1:$port"
}

# A throwaway certificate authority and a server certificate for 127.0.0.1 signed by it, made
# afresh at every start; the tests trust the CA explicitly, the system never does.
make_certificates() {
  local root=$1
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$root/ca.key" -out "$root/ca.pem" \
    -days 2 -subj "/CN=Velquin test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    >/dev/null 2>&1 || return 1
  openssl req -newkey rsa:2048 -nodes -keyout "$root/server.key" -out "$root/server.csr" \
    -subj "/CN=127.0.0.1" >/dev/null 2>&1 || return 1
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
    > "$root/server.ext"
  openssl x509 -req -in "$root/server.csr" -CA "$root/ca.pem" -CAkey "$root/ca.key" \
    -CAcreateserial -out "$root/server.pem" -days 2 -extfile "$root/server.ext" >/dev/null 2>&1
}

start_smtp() {
  local root port starttls_port tls_port i
  root=$(mktemp -d /tmp/velquin-smtp.XXXXXX)
  echo "$root" > "$dir/smtp.root"
  mkdir -p "$root/capture"
  make_certificates "$root" || { echo "could not make the test certificates (openssl)" >&2; return 1; }
  port=$(free_port)
  starttls_port=$(free_port)
  tls_port=$(free_port)
  /usr/bin/python3 "$here/smtp-capture.py" --port "$port" --starttls-port "$starttls_port" \
    --tls-port "$tls_port" --cert "$root/server.pem" --key "$root/server.key" \
    --auth-log "$root/auth.log" --dir "$root/capture" \
    --user "$smtp_user" --password "$smtp_password" >"$root/smtp.log" 2>&1 &
  echo $! > "$dir/smtp.pid"
  for i in $(seq 1 100); do
    if /usr/bin/python3 -c "import socket,sys; [socket.create_connection(('127.0.0.1',p),1) for p in ($port,$starttls_port,$tls_port)]" 2>/dev/null; then
      printf 'host=127.0.0.1\nport=%s\nstarttls_port=%s\ntls_port=%s\nca=%s\nauth_log=%s\ncapture=%s\nuser=%s\npassword=%s\n' \
        "$port" "$starttls_port" "$tls_port" "$root/ca.pem" "$root/auth.log" "$root/capture" \
        "$smtp_user" "$smtp_password" > "$dir/smtp.env"
      echo "SMTP capture server on 127.0.0.1:$port (STARTTLS $starttls_port, TLS $tls_port)"
      return 0
    fi
    if ! kill -0 "$(cat "$dir/smtp.pid")" 2>/dev/null; then break; fi
    sleep 0.1
  done
  cat "$root/smtp.log" >&2
  echo "the SMTP capture server did not start" >&2
  return 1
}

case "$action" in
  start)
    mkdir -p "$dir"
    stop_all
    if ! start_pg || ! start_smtp; then
      stop_all
      exit 1
    fi
    ;;
  stop)
    stop_all
    ;;
  pg-start)
    mkdir -p "$dir"
    stop_all
    if ! start_pg; then
      stop_all
      exit 1
    fi
    ;;
  pg-pause)
    pause_pg
    ;;
  pg-resume)
    resume_pg
    ;;
  pg-freeze)
    freeze_pg
    ;;
  pg-thaw)
    thaw_pg
    ;;
  *)
    echo "usage: $0 start|stop|pg-start|pg-pause|pg-resume|pg-freeze|pg-thaw DIR" >&2
    exit 2
    ;;
esac
