/*
 * Makes the settings store unwritable by giving either the settings file mode 0444 or its folder
 * mode 0555. For a root process, SetOverride also clears the permission-override capabilities from
 * the effective set so the modes bind. The destructor raises the capabilities again and resets the
 * path to 0755 or 0644.
 */
#include "fakes/UnwritableStore.h"

#include "core/SettingsSchema.h"
#include "core/SettingsStore.h"

#include <QFile>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace horalume {

namespace {

// Both capabilities lie below bit 32, so only the first word of the capability sets is read or
// changed.
constexpr unsigned OverrideBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Sets or clears the two permission overrides in the calling thread's effective set (they stay
// permitted, so they can be taken back). True when the set changed.
bool SetOverride(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // Without them permitted they could not be raised again afterwards, so nothing is changed.
    if (!(data[0].permitted & OverrideBits))
        return false;
    data[0].effective = on ? (data[0].effective | OverrideBits) : (data[0].effective & ~OverrideBits);
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

UnwritableStore::UnwritableStore(Way way)
{
    path_ = way == Way::ReadOnlyFile ? SettingsFilePath(ApplicationName) : SettingsFolder(ApplicationName);
    // A missing file leaves the store untouched and inactive.
    if (way == Way::ReadOnlyFile && !QFile::exists(path_))
        return;
    const mode_t mode = way == Way::ReadOnlyFile ? 0444 : 0555;
    if (::chmod(QFile::encodeName(path_).constData(), mode) != 0)
        return;
    active_ = true;
    if (geteuid() == 0)
        overrideDropped_ = SetOverride(false);
    // As root with the overrides still effective the modes would not bind, so the store reports
    // itself inactive. The chmod still stays until destruction.
    if (geteuid() == 0 && !overrideDropped_)
        active_ = false;
}

UnwritableStore::~UnwritableStore()
{
    if (overrideDropped_)
        SetOverride(true);
    struct stat st {};
    const QByteArray path = QFile::encodeName(path_);
    // The mode restored follows what the path is now, not the Way. A path that has vanished is
    // left alone.
    if (::stat(path.constData(), &st) == 0)
        ::chmod(path.constData(), S_ISDIR(st.st_mode) ? 0755 : 0644);
}

} // namespace horalume
