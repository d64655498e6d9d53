#include "service/message.h"

#include <algorithm>
#include <cstring>

namespace platform::service {

MessageWriter& MessageWriter::Put(uint32_t number) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&number);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof number);
    return *this;
}

MessageWriter& MessageWriter::Put64(uint64_t number) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&number);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof number);
    return *this;
}

MessageWriter& MessageWriter::Put(std::u16string_view text) {
    return Put({reinterpret_cast<const BYTE*>(text.data()), text.size() * sizeof(char16_t)});
}

MessageWriter& MessageWriter::Put(std::span<const BYTE> bytes) {
    Put(static_cast<uint32_t>(bytes.size()));
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

MessageWriter& MessageWriter::Put(OptionalText optional) {
    Put(static_cast<uint32_t>(optional.text != nullptr));
    return optional.text != nullptr ? Put(std::u16string_view(optional.text)) : *this;
}

// The bytes say whether a descriptor came; the descriptor itself travels beside them.
MessageWriter& MessageWriter::Put(Descriptor descriptor) {
    Put(static_cast<uint32_t>(static_cast<bool>(descriptor)));
    if (descriptor)
        descriptors_.push_back(std::move(descriptor));
    return *this;
}

void MessageWriter::Append(MessageWriter&& other) {
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    for (Descriptor& descriptor : other.descriptors_)
        descriptors_.push_back(std::move(descriptor));
}

std::span<const BYTE> MessageReader::Take(size_t size) {
    if (size > bytes_.size() - read_)
        throw BadMessage();
    const auto taken = bytes_.subspan(read_, size);
    read_ += size;
    return taken;
}

uint32_t MessageReader::Number() {
    uint32_t number = 0;
    std::memcpy(&number, Take(sizeof number).data(), sizeof number);
    return number;
}

uint64_t MessageReader::Number64() {
    uint64_t number = 0;
    std::memcpy(&number, Take(sizeof number).data(), sizeof number);
    return number;
}

std::span<const BYTE> MessageReader::Block() {
    return Take(Number());
}

std::u16string MessageReader::Text() {
    const std::span<const BYTE> bytes = Block();
    if (bytes.size() % sizeof(char16_t) != 0)
        throw BadMessage();
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<BYTE*>(text.data()));
    return text;
}

const WCHAR* MessageReader::Optional() {
    if (Number() == 0)
        return nullptr;
    optionals_.push_back(Text());
    return optionals_.back().c_str();
}

Descriptor MessageReader::TakeDescriptor() {
    if (Number() == 0)
        return Descriptor();
    if (taken_ >= descriptors_.size())
        throw BadMessage();
    return std::move(descriptors_[taken_++]);
}

}  // namespace platform::service
