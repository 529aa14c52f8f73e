#!/usr/bin/env bash
# Writes the video site's stand-in video, resources/service/videos/stand-in.webm: eight seconds of
# colour bars sliding sideways (160 x 90, 15 frames a second, VP8) with the sample melody twice
# over as its sound (Vorbis), so a player's picture can be seen to move and its sound to keep step.
#   tools/generate/stand_in_video.sh [RESOURCES_DIR]
# It also writes a test fixture, tests/fixtures/media/oversized.webm (see its end).
set -euo pipefail
resources=${1:-"$(dirname "$0")/../../resources"}
melody="$resources/samples/melody.wav"
out="$resources/service/videos/stand-in.webm"
mkdir -p "$(dirname "$out")"
gst-launch-1.0 -q \
  videotestsrc pattern=smpte75 horizontal-speed=2 num-buffers=120 \
    ! video/x-raw,width=160,height=90,framerate=15/1 ! videoconvert \
    ! vp8enc deadline=1 target-bitrate=96000 keyframe-max-dist=15 ! queue ! mux. \
  concat name=melody ! audioconvert ! audioresample ! audio/x-raw,rate=16000,channels=1 \
    ! vorbisenc quality=0.1 ! queue ! mux. \
  filesrc location="$melody" ! wavparse ! melody. \
  filesrc location="$melody" ! wavparse ! melody. \
  webmmux name=mux ! filesink location="$out"
echo "wrote $out ($(stat -c %s "$out") bytes)"

# And for the players' tests, a picture larger than a player accepts: two frames of 1920 x 1088.
fixtures="$(dirname "$0")/../../tests/fixtures/media"
mkdir -p "$fixtures"
gst-launch-1.0 -q \
  videotestsrc pattern=black num-buffers=2 ! video/x-raw,width=1920,height=1088,framerate=15/1 ! videoconvert \
    ! vp8enc deadline=1 ! webmmux ! filesink location="$fixtures/oversized.webm"
echo "wrote $fixtures/oversized.webm ($(stat -c %s "$fixtures/oversized.webm") bytes)"
