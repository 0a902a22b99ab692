/*
 * Tracks whether a sound is playing by handing starts and stops to a Playback, which answers from
 * the object, the length and the loop flag.
 */
#include "platform/engine/audio_source.h"

namespace tdk {

void AudioSource::Bind(Binder<AudioSource>& b) {
  b.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("length", &AudioSource::length)
      .Field("playCount", &AudioSource::playCount)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("IsPlaying", &AudioSource::IsPlaying);
}

void AudioSource::Play() {
  ++playCount;
  playback_.Start(gameObject());
}

void AudioSource::Stop() { playback_.Stop(); }

bool AudioSource::IsPlaying() const { return playback_.Playing(gameObject(), length, loop); }

// Hiding and showing the source again restarts the clip and raises playCount once more.
void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace tdk
