#pragma once
#include <QString>

namespace horalume {

// Makes the settings store of application "Horalume" unwritable while it lives, the ways a user's store
// can be: the file read-only, or its folder read-only. The file must exist for ReadOnlyFile. A test
// running as root would write through any permission; its power to do so is set aside meanwhile, so the
// permissions hold as they do for a user.
class UnwritableStore {
public:
    enum class Way { ReadOnlyFile, ReadOnlyFolder };
    explicit UnwritableStore(Way way);
    ~UnwritableStore();
    UnwritableStore(const UnwritableStore&) = delete;
    UnwritableStore& operator=(const UnwritableStore&) = delete;

    // The permissions were set (and, as root, the override set aside).
    bool isActive() const { return active_; }

private:
    QString path_;
    bool active_ = false;
    bool overrideDropped_ = false;
};

} // namespace horalume
