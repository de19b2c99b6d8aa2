/*
 * Adapts the WinHidApi seam to the HidDevice interface and the backend's enumerate and open.
 * Enumeration opens every interface path, keeps those whose attributes match the requested ids,
 * and takes usage and serial number from the same handle. Open keeps the handle and the longest
 * input report length. A device opens its input reader lazily on its first read, under a mutex
 * shared with interruptRead. Each call records its failure as a HidError for lastError. The UTF-8
 * and UTF-16 conversions and the interface-number parser serve paths and serial numbers.
 */
#include "platform/windows/WinHidBackend.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "device/Utf8Text.h"
#include "platform/windows/WinHidError.h"

namespace lark::win {

namespace {

// Closes a handle of the seam when it goes out of scope.
class ScopedHandle {
public:
    ScopedHandle(WinHidApi& api, WinHidApi::Handle handle) : api_(api), handle_(handle) {}
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle()
    {
        if (handle_)
            api_.close(handle_);
    }
    WinHidApi::Handle get() const { return handle_; }
    // Hands the handle over and leaves null behind, so the destructor no longer closes it; open
    // uses this to give the handle to the device.
    WinHidApi::Handle release() { return std::exchange(handle_, nullptr); }

private:
    WinHidApi& api_;
    WinHidApi::Handle handle_;
};

}  // namespace

WinHidDevice::WinHidDevice(WinHidApi& api, WinHidApi::Handle handle, std::wstring path,
                           std::size_t inputReportLength)
    : api_(api), handle_(handle), path_(std::move(path)), inputReportLength_(inputReportLength)
{
}

WinHidDevice::~WinHidDevice()
{
    // Explicit, so the reader is gone before the handle is closed; as a member it would be
    // destroyed only after this body.
    reader_.reset();
    api_.close(handle_);
}

int WinHidDevice::sendFeatureReport(const std::uint8_t* data, std::size_t length)
{
    // HidD_SetFeature takes a writable buffer; the caller keeps its own copy for retries.
    const bool ok = api_.setFeature(handle_, const_cast<std::uint8_t*>(data), length);
    // The seam reports only success or failure, so finish gives the whole length as the byte count
    // on success.
    return finish(ok, length, HidOperation::Feature);
}

int WinHidDevice::getFeatureReport(std::uint8_t* data, std::size_t length)
{
    const bool ok = api_.getFeature(handle_, data, length);
    return finish(ok, length, HidOperation::Feature);
}

int WinHidDevice::read(std::uint8_t* data, std::size_t length, int timeoutMs)
{
    WinInputReader* reader = nullptr;
    {
        std::lock_guard lock(readerMutex_);
        // Checked under the same lock interruptRead takes, so an interrupt before the first read
        // makes this and every later read return 0 without opening a reader.
        if (interrupted_)
            return 0;
        if (!reader_) {
            // Windows reads whole reports only: the buffer takes the longest input report.
            reader_ = api_.openReader(path_, std::max(length, inputReportLength_));
            if (!reader_) {
                lastError_ = classifyWinError(api_.lastError(), HidOperation::Read);
                return -1;
            }
        }
        reader = reader_.get();
    }
    // Read outside the lock, so interruptRead can take it and wake a read that is blocked here.
    const ReadResult result = reader->read(data, length, timeoutMs);
    lastError_ = result.bytes < 0 ? classifyWinError(result.error, HidOperation::Read) : HidError::None;
    return result.bytes;
}

void WinHidDevice::interruptRead()
{
    std::lock_guard lock(readerMutex_);
    // Nothing in this class clears the flag, so the device's reads stay ended once it is set.
    interrupted_ = true;
    if (reader_)
        reader_->interrupt();
}

int WinHidDevice::finish(bool ok, std::size_t length, HidOperation operation)
{
    if (ok) {
        lastError_ = HidError::None;
        return static_cast<int>(length);
    }
    const ErrorCode code = api_.lastError();
    // A failure without a code still failed.
    lastError_ = code ? classifyWinError(code, operation) : HidError::Other;
    return -1;
}

std::vector<HidInterfaceInfo> WinHidBackend::enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    std::vector<HidInterfaceInfo> interfaces;
    for (const std::wstring& path : api_.interfacePaths()) {
        const ScopedHandle handle(api_, api_.open(path));
        if (!handle.get())
            continue;
        HidAttributes attributes;
        if (!api_.attributes(handle.get(), attributes))
            continue;
        // A zero vendor or product id matches any; an interface whose handle, attributes or caps
        // fail is skipped silently.
        if ((vendorId && attributes.vendorId != vendorId) || (productId && attributes.productId != productId))
            continue;
        HidCaps caps;
        if (!api_.caps(handle.get(), caps))
            continue;
        HidInterfaceInfo info;
        info.path = toUtf8(path);
        info.vendorId = attributes.vendorId;
        info.productId = attributes.productId;
        info.usagePage = caps.usagePage;
        info.usage = caps.usage;
        info.interfaceNumber = interfaceNumberOf(path);
        // The serial number is optional: an interface without one is still listed.
        if (std::wstring serial; api_.serialNumber(handle.get(), serial))
            info.serialNumber = toUtf8(serial);
        interfaces.push_back(std::move(info));
    }
    return interfaces;
}

std::unique_ptr<HidDevice> WinHidBackend::open(const std::string& path)
{
    const std::wstring widePath = fromUtf8(path);
    ScopedHandle handle(api_, api_.open(widePath));
    if (!handle.get()) {
        lastOpenError_ = classifyWinError(api_.lastError(), HidOperation::Open);
        if (lastOpenError_ == HidError::None)
            lastOpenError_ = HidError::Other;
        return nullptr;
    }
    HidCaps caps;
    // With no caps the length is 0, and the reader's buffer then takes the caller's length alone.
    const std::size_t inputReportLength = api_.caps(handle.get(), caps) ? caps.inputReportLength : 0;
    lastOpenError_ = HidError::None;
    return std::make_unique<WinHidDevice>(api_, handle.release(), widePath, inputReportLength);
}

// Where wchar_t is 16 bits, a high surrogate followed by a low one joins into one code point: D83D
// DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string toUtf8(std::wstring_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
                const char32_t low = static_cast<char32_t>(text[i + 1]);
                if (low >= 0xDC00 && low < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        appendUtf8(out, c);  // an unpaired surrogate becomes the replacement character
    }
    return out;
}

std::wstring fromUtf8(std::string_view text)
{
    std::wstring out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the count of continuation bytes: 0xxxxxxx none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three; a continuation byte or 0xF8 and above gives -1.
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        char32_t c = extra == 0   ? lead
                     : extra == 1 ? (lead & 0x1F)
                     : extra == 2 ? (lead & 0x0F)
                                  : (lead & 0x07);
        // On a truncated sequence, a bad continuation byte, a value past 0x10FFFF or a surrogate,
        // one U+FFFD is written and only the lead byte is skipped, so the following bytes are
        // decoded afresh.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (next & 0x3F);
        }
        if (!valid || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            out += static_cast<wchar_t>(0xFFFD);
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        // Above 0xFFFF a 16-bit wchar_t takes a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
        // giving D83D and DE00.
        if (sizeof(wchar_t) == 2 && c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
    }
    return out;
}

// Looks for "mi_" in any case after '&', '#' or '\' with exactly two hex digits after it:
// "...&MI_02#..." gives 2, "mi_0a" gives 10. A match with fewer digits is passed over and the
// search goes on; -1 when none is found.
int interfaceNumberOf(std::wstring_view path)
{
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
    for (std::size_t at = 0; at + 3 < path.size(); ++at) {
        if (!(path[at] == L'&' || path[at] == L'#' || path[at] == L'\\') || lower(path[at + 1]) != L'm' ||
            lower(path[at + 2]) != L'i' || path[at + 3] != L'_')
            continue;
        int number = 0;
        std::size_t digits = 0;
        for (std::size_t k = at + 4; k < path.size() && digits < 2; ++k, ++digits) {
            const wchar_t c = lower(path[k]);
            const int value = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
            if (value < 0)
                break;
            number = number * 16 + value;
        }
        if (digits == 2)
            return number;
    }
    return -1;
}

}  // namespace lark::win
