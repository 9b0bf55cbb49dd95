#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Splits one fuzzer input into the values a target needs: small numbers first, texts after them. Every
// take succeeds; an input that runs out gives zeros and empty texts, so every input is a valid case.
namespace horalume::fuzz {

// A property every input must keep; a broken one ends the run as a crash, so the input is kept.
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }

    quint8 byte()
    {
        return pos_ < size_ ? data_[pos_++] : 0;
    }
    qint16 int16()
    {
        const quint16 low = byte();
        return qint16(quint16(low | (quint16(byte()) << 8)));
    }
    qint32 int32()
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value |= quint32(byte()) << (8 * i);
        return qint32(value);
    }
    // A small number in 0..limit-1 (limit > 0).
    int pick(int limit) { return byte() % limit; }
    // A number that is often one of the meaningful small values and sometimes anything at all.
    qint16 setting()
    {
        const quint8 b = byte();
        return b < 0xF0 ? qint16(b % 8) - 1 : int16();
    }

    // Bytes up to the next NUL byte (or the end), the NUL taken out; texts of any content in between.
    QByteArray bytes()
    {
        const size_t start = pos_;
        while (pos_ < size_ && data_[pos_] != 0)
            ++pos_;
        QByteArray out(reinterpret_cast<const char*>(data_ + start), qsizetype(pos_ - start));
        if (pos_ < size_)
            ++pos_;
        return out;
    }
    QString text() { return QString::fromUtf8(bytes()); }

    // Whatever is left, as one block.
    QByteArray rest()
    {
        QByteArray out(reinterpret_cast<const char*>(data_ + pos_), qsizetype(size_ - pos_));
        pos_ = size_;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

} // namespace horalume::fuzz
