#pragma once

#include "platform/foundation/FilePresenter.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace platform {

// Serialises readers and writers of one file within the process: any number of coordinated
// reads run together, a coordinated write runs alone. After a write, every registered presenter
// of that file other than the writer's own is told on its queue.
class FileCoordinator {
public:
    using Accessor = std::function<void(const std::filesystem::path& url)>;

    // The presenter, when given, is not told of this coordinator's own writes.
    explicit FileCoordinator(std::weak_ptr<FilePresenter> presenter = {});

    // Presenters are held weakly: one that goes away is forgotten.
    static void addFilePresenter(const std::shared_ptr<FilePresenter>& presenter);
    static void removeFilePresenter(const FilePresenter* presenter);
    static void resetForTesting();

    void coordinateReadingItemAtURL(const std::filesystem::path& url, const Accessor& reader);
    // forReplacing tells the file's presenters that it is being replaced as a whole.
    void coordinateWritingItemAtURL(const std::filesystem::path& url, bool forReplacing, const Accessor& writer);

private:
    std::weak_ptr<FilePresenter> presenter_;
};

} // namespace platform
