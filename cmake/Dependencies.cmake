# Every dependency comes from a Debian package (scripts/setup installs them).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(Eigen3 REQUIRED NO_MODULE)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(CLI11 QUIET)
# Beast (header-only): the WebSocket client and server session of the wire core.
find_package(Boost 1.74 REQUIRED)

pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(SPEEX REQUIRED IMPORTED_TARGET speex)
pkg_check_modules(SPEEXDSP REQUIRED IMPORTED_TARGET speexdsp)
pkg_check_modules(YAJL REQUIRED IMPORTED_TARGET yajl)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(AVAHI REQUIRED IMPORTED_TARGET avahi-client)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangoft2 harfbuzz cairo)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The display host: a desktop window, its events and the texture each frame is uploaded to.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Xlib, for the window's wait on the X connection.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# The image-effects blur: separable convolution passes.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
# The credential store's keyring: the session's Secret Service.
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Tags, durations and artwork of the device music library's files.
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
# Stream players: a playbin per stream.
pkg_check_modules(GSTREAMER REQUIRED IMPORTED_TARGET gstreamer-1.0)
# The video players' picture: frames out of the pipeline through an appsink.
pkg_check_modules(GSTREAMER_APP REQUIRED IMPORTED_TARGET gstreamer-app-1.0)
# Speech synthesis of the media stand-ins.
pkg_check_modules(ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)
# Sound devices; ALSA and JACK only to quiet their diagnostics while PortAudio probes them.
pkg_check_modules(PORTAUDIO REQUIRED IMPORTED_TARGET portaudio-2.0 alsa jack)
# cpp-httplib: the test servers and the local service stand-in (a compiled library on Debian).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
