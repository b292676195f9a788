// A video player that decodes nothing: the host says when playback has started.
#pragma once

#include <string>

#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace Brask::Engine {

class VideoPlayer : public Component {
 public:
  void Play() { playing_ = !url.empty(); }
  void Stop() { playing_ = false; }
  bool playing() const { return playing_; }

  // For the host, once the first picture is in the texture.
  void ReportStarted() {
    playing_ = true;
    started.Invoke(*this);
  }

  std::string url;
  Handle<Texture> texture;
  Event<VideoPlayer&> started;

 private:
  Transient<bool> playing_;
};

}  // namespace Brask::Engine
