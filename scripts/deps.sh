#!/usr/bin/env bash
# Installs the Debian packages Lumaro needs to build, run and test, when missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev libgl-dev
      tinyproxy libzip-dev pkg-config xvfb xauth fonts-dejavu-core ca-certificates)
# Report e-mails: libcurl to build; an SMTP server for the tests.
pkgs+=(libcurl4-openssl-dev python3-aiosmtpd)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run as root, or install them first)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
