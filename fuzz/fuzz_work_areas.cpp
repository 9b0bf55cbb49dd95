// The work areas a window manager publishes on the root window (_GTK_WORKAREAS_D<n>, _NET_WORKAREA), any
// values at all, and what a monitor makes of them. The input: the workspace shown, how many values the
// per-monitor property holds, then the values of both properties.
#include "FuzzInput.h"

#include "platform/x11/X11WorkArea.h"
#include "ui/Monitors.h"

using namespace horalume;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const std::size_t workspace = quint32(input.int32());
    const int perMonitorCount = input.pick(64);
    std::vector<quint32> perMonitor;
    for (int i = 0; i < perMonitorCount && !input.empty(); ++i)
        perMonitor.push_back(quint32(input.int32()));
    std::vector<quint32> whole;
    while (!input.empty())
        whole.push_back(quint32(input.int32()));

    const QList<QRect> areas = WorkAreasFromProperties(perMonitor, whole, workspace);
    Require(areas.size() <= std::max<qsizetype>(1, qsizetype(perMonitor.size() / 4)));
    for (const QRect& area : areas)
        Require(!area.isEmpty());

    // Whatever was published, a monitor's work area lies on the monitor, or is the toolkit's own.
    const QRect monitor(-1920, 0, 1920, 1080);
    const QRect toolkit(-1920, 0, 1920, 1050);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        const QRect workArea = MonitorWorkArea(monitor, toolkit, areas, ratio);
        Require(workArea == toolkit || (!workArea.isEmpty() && monitor.contains(workArea)));
    }
    return 0;
}
