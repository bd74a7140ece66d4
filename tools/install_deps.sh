#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the display need. Idempotent.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang-15 libclang-common-15-dev llvm-14 pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-svg-dev qt6-5compat-dev qt6-httpserver-dev
  qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtqml-workerscript qml6-module-qttest
  qml6-module-qtquick-templates qml6-module-qtquick-shapes qml6-module-qtquick-dialogs
  qml6-module-qt5compat-graphicaleffects qml6-module-qtqml-models qml6-module-qt-labs-folderlistmodel
  qcoro-qt6-dev nlohmann-json3-dev libsimdjson-dev libgmp-dev libsodium-dev libicu-dev
  librabbitmq-dev amqp-tools rabbitmq-server libzint-dev
  xvfb xauth x11-utils x11-apps xdotool zbar-tools locales libgtest-dev libgmock-dev libbenchmark-dev openssl
  fonts-dejavu-core python3-pil clang-format ccache lld
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# Package scripts must not start services: the tests start their own broker.
if [ ! -x /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod +x /usr/sbin/policy-rc.d
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
