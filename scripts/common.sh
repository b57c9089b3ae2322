# Shared by ./run and ./test: the packages the program needs, its font aliases, and the build.
# The build is configured with its tests, also by ./run: GoogleTest and zlib are needed to configure it.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev python3-fonttools
  fonts-dejavu-core libespeak-ng-dev libcups2-dev libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev libfontconfig-dev
  libgtest-dev zlib1g-dev)
RUNTIME_PACKAGES=(fontconfig fonts-arphic-uming fonts-arphic-ukai fonts-wqy-microhei fonts-liberation2
  fonts-noto-color-emoji espeak-ng-data qt6-translations-l10n breeze-icon-theme libqt6svg6)
TEST_PACKAGES=(locales clang-format cups printer-driver-cups-pdf poppler-utils manpages-zh electric-fence clang
  libclang-rt-14-dev)
# A display and a window manager for the test of window placement.
WM_TEST_PACKAGES=(xvfb openbox x11-utils)

install_font_aliases() {
  local conf=/etc/fonts/conf.d/65-mozhou-fonts.conf
  cmp -s resources/fonts/65-mozhou-fonts.conf "$conf" 2>/dev/null && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo install -m 644 resources/fonts/65-mozhou-fonts.conf "$conf"
}

configure_and_build() {
  local dir=$1; shift
  [ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" --target "${BUILD_TARGETS[@]}"
}
