// brask-player: runs the client, or one of the test scenes, on the headless engine.
#include <CLI/CLI.hpp>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "client/framework/client_settings.h"
#include "core/base/error.h"
#include "platform/system/application.h"
#include "platform/system/log.h"
#include "tools/key_script.h"
#include "tools/scenes.h"

namespace Brask {
namespace {

namespace fs = std::filesystem;

constexpr float kFrameSeconds = 1.0f / 60;
constexpr int kErrorInRun = 1;
constexpr int kBadUsage = 2;

constexpr const char* kExamples = R"(Examples:
  brask-player                                   the sample's scripts play the sample battle
  brask-player --root my_game --frames 600       ten seconds of other scripts
  brask-player --list-scenes
  brask-player --scene NAME --keys 0.5:1,1-3:w   tap 1 after half a second, then hold w for two

The crash-report host and the guest salt come from BRASK_REPORT_HOST and BRASK_GUEST_SALT.
Exit status: what the scripts quit with; 1 after a script error or another exception; 2 for bad usage.)";

struct Options {
  // Taken from the running program's own path, so the working directory does not matter:
  // /opt/b/bin/brask-player gives /opt/b/sample.
  std::string root = (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "sample").string();
  std::string persistent;
  std::string scene{TestScenes().front().name};
  // Unset leaves the scene's own count in force, which is not the same as 0, no limit.
  std::optional<int32_t> frames;
  std::optional<std::string> keys;
};

// The client's writable folder. Unless the user names one, it lasts for this run only.
class PersistentFolder {
 public:
  explicit PersistentFolder(const std::string& chosen) : path_(chosen), temporary_(chosen.empty()) {
    if (temporary_) {
      path_ = (fs::temp_directory_path() / "brask-player-XXXXXX").string();
      // mkdtemp replaces the six X's in place, so the template has to sit in the string's own
      // writable storage. Afterwards path_ holds the real name.
      if (!mkdtemp(path_.data())) throw Error("Cannot make " + path_);
    }
    fs::create_directories(path_);
  }
  // A copy would remove the temporary folder while the other object still uses it.
  PersistentFolder(const PersistentFolder&) = delete;
  ~PersistentFolder() {
    std::error_code ignored;
    // A folder that the user named stays. The error code keeps remove_all from throwing out of the
    // destructor.
    if (temporary_) fs::remove_all(path_, ignored);
  }

  std::string path() const { return fs::absolute(path_).string(); }

 private:
  std::string path_;
  bool temporary_;
};

const TestScene& SceneNamed(const std::string& name) {
  for (const TestScene& scene : TestScenes()) {
    if (scene.name == name) return scene;
  }
  throw ArgumentError("There is no scene \"" + name + "\"; --list-scenes names them");
}

// An unset variable reads as empty, because a std::string must not be built from a null pointer.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Frames follow one another without waiting for the wall clock.
int Run(const Options& options) {
  // The scene, the keys and the root are dealt with before the folder is made, so bad arguments
  // leave nothing on the disk.
  const TestScene& scene = SceneNamed(options.scene);
  KeyScript keys(options.keys ? *options.keys : scene.keys);
  const int32_t frames = options.frames.value_or(scene.frames);
  if (!fs::is_directory(options.root)) throw ArgumentError(options.root + " is not a folder");
  // Locals are destroyed in reverse order, so the engine below is gone before this folder is
  // removed.
  const PersistentFolder persistent(options.persistent);

  std::atomic<bool> failed = false;
  // Holds a reference to `failed`, which is therefore declared first. It is also declared before
  // the engine, and so still receives what the engine logs while it is torn down. Only the
  // Exception level ends the run; other levels are just printed.
  const Engine::LogReceiver console([&failed](Engine::LogLevel level, const std::string& text) {
    (level == Engine::LogLevel::Info ? std::cout : std::cerr) << text << std::endl;
    if (level == Engine::LogLevel::Exception) failed = true;
  });

  Engine::Runtime engine;
  // The paths and settings have to be in place before the scene is built, since building it may
  // already read them.
  Engine::ApplicationInfo& application = Engine::Application();
  application.dataPath = application.packagedAssetsPath = fs::absolute(options.root).string();
  application.persistentDataPath = persistent.path();
  ClientSettings::Current() = {Environment("BRASK_REPORT_HOST"), Environment("BRASK_GUEST_SALT")};

  Engine::Guarded(scene.build);
  // The conditions are tested between frames, so a frame that logs an exception or asks to quit is
  // still finished. If building the scene logged an exception, no frame runs at all. The counter
  // has 64 bits because a limit of 0 sets no bound to it.
  for (int64_t frame = 0; (frames == 0 || frame < frames) && !application.quitRequested && !failed; ++frame) {
    // The time comes from the frame number and is not summed up, so rounding errors do not pile
    // up; frame 30 is at about 0.5 s. Keys that are due are played first, so that this frame's
    // step can see them.
    keys.PlayUntil(static_cast<double>(frame) * kFrameSeconds);
    engine.Step(kFrameSeconds);
  }
  // Also sent when the frame limit or an error ended the loop. An exception logged during it still
  // counts, as `failed` is read afterwards.
  engine.NotifyQuit();
  // A logged exception outranks the status that the scripts asked for.
  return failed ? kErrorInRun : application.exitStatus;
}

int Main(int argc, char** argv) {
  Options options;
  bool listScenes = false;
  CLI::App app("Runs the Brask client without a window, and prints its log.", "brask-player");
  app.footer(kExamples);
  // The parser writes straight into `options`, so an option that is not given keeps its initial
  // value from the struct.
  app.add_option("--root", options.root, "The packaged files, with Lua/ among them [the built sample]")
      ->type_name("DIR");
  app.add_option("--persistent", options.persistent, "Keeps logs, settings and downloads there")->type_name("DIR");
  app.add_option("--frames", options.frames, "Stops after N frames of 1/60 s; 0 waits for the scripts to quit")
      ->type_name("N")
      ->check(CLI::NonNegativeNumber.description(""));
  app.add_option("--scene", options.scene, "Runs a test scene in place of the game")->type_name("NAME");
  app.add_option("--keys", options.keys, "Timed key presses, in place of the scene's own")
      ->type_name("SECONDS:KEY,...");
  app.add_flag("--list-scenes", listScenes, "Names the scenes, one a line");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports a request for help by throwing as well. exit() prints the fitting text and
    // gives 0 for help; its various error codes all become one status here.
    return app.exit(error) == 0 ? 0 : kBadUsage;
  }

  if (!listScenes) return Run(options);
  for (const TestScene& scene : TestScenes()) std::cout << scene.name << '\n';
  return 0;
}

}  // namespace
}  // namespace Brask

int main(int argc, char** argv) {
  try {
    return Brask::Main(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "brask-player: " << error.what() << '\n';
    return Brask::kBadUsage;
  }
}
