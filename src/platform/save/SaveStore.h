#pragma once
// The device's key-value save store: typed values under string keys, all in one file
// ("qzdt.json") in the save directory.
//
// A save is durable when the call returns: the whole store is written to a temporary file,
// flushed to disk and renamed over the old file, so a crash at any moment leaves either the old
// or the new file. A file that cannot be read is moved aside (never deleted), logged, and the
// store starts empty so the game carries on with its defaults.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rr {

enum class SaveError { None, Missing, WrongType };

template <class T>
struct SaveValue {
    T value{};
    SaveError error = SaveError::Missing;
    bool ok() const { return error == SaveError::None; }
    // The value when present and of the right type, else `fallback`.
    T valueOr(T fallback) const { return ok() ? value : fallback; }
};

using IntBoolMap = std::map<int, bool>;

class SaveStore {
public:
    static constexpr const char* kDefaultFile = "qzdt.json";

    // The store of the running game, on the directory given by configure() (the default
    // directory until then). A new Runtime drops it: the next store reads the file again.
    static SaveStore& instance();
    // Chooses the save directory: `dir` if not empty, else $RAGDOLL_RAILS_SAVE_DIR, else
    // $XDG_DATA_HOME/ragdoll-rails, else ~/.local/share/ragdoll-rails. Drops the cached file.
    // Call it after creating the Runtime.
    static void configure(const std::filesystem::path& dir = {});
    static std::filesystem::path defaultDirectory();

    explicit SaveStore(std::filesystem::path directory);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path filePath() const { return directory_ / kDefaultFile; }

    void save(std::string_view key, int value);
    void save(std::string_view key, float value);
    void save(std::string_view key, bool value);
    void save(std::string_view key, const std::string& value);
    void save(std::string_view key, const char* value) { save(key, std::string(value)); }
    void save(std::string_view key, const IntBoolMap& value);

    SaveValue<int> loadInt(std::string_view key);
    SaveValue<float> loadFloat(std::string_view key);
    SaveValue<bool> loadBool(std::string_view key);
    SaveValue<std::string> loadString(std::string_view key);
    SaveValue<IntBoolMap> loadIntBoolMap(std::string_view key);

    bool keyExists(std::string_view key);
    // Whether a file of that name exists in the save directory. Only plain file names are
    // accepted: anything with a path separator or ".." is answered false.
    bool fileExists(std::string_view fileName = kDefaultFile) const;
    // Removes a key (tests and tools; the game never deletes).
    void deleteKey(std::string_view key);

    // Test hook: called before the rename of a save; returning false simulates a crash there
    // (the temporary file stays, the rename never happens).
    void setBeforeRenameHook(std::function<bool()> hook) { beforeRename_ = std::move(hook); }

private:
    struct Cache;
    void ensureLoaded();
    void writeFile();
    template <class T>
    SaveValue<T> loadTyped(std::string_view key, const char* type);

    std::filesystem::path directory_;
    std::unique_ptr<Cache> cache_;
    std::function<bool()> beforeRename_;
    bool writeFailureReported_ = false;
};

} // namespace rr
