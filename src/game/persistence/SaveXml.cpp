/*
 * Turns a SaveState into XML text and back, driven by the field table rather than by code for each
 * member. Write goes through the rows in table order; Read goes through the elements it finds,
 * looks each up by name and stores it into a record that starts with the defaults. Both pick the
 * conversion from the type of the row's member pointer, so a new member type needs a branch in
 * WriteField and in ReadField before this compiles. A value of the wrong form aborts the whole
 * read with SaveFormatError.
 */
#include "game/persistence/SaveXml.h"

#include <charconv>
#include <limits>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/Overloaded.h"
#include "game/persistence/SaveFormatError.h"

namespace game {
namespace {

constexpr const char* kRoot = "SaveState";
constexpr const char* kSkinElement = "SkinStatus";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

SaveFormatError BadValue(const char* element, std::string_view text, const char* kind) {
    return SaveFormatError("element <" + std::string(element) + "> holds \"" + std::string(text) + "\", not " + kind);
}

std::int32_t ReadInt(const char* element, std::string_view raw) {
    std::string_view text = Trim(raw);
    // from_chars takes no leading plus, so "+5" is cut to "5"; "+-5" keeps its plus and is
    // refused.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" stops early, "2147483648" is out of range and an empty
    // element has no digits, so each of them throws.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw BadValue(element, raw, "a 32-bit integer");
    return value;
}

bool ReadBool(const char* element, std::string_view raw) {
    const std::string_view text = Trim(raw);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    throw BadValue(element, raw, "true or false");
}

void WriteSkins(pugi::xml_node wrapper, const std::vector<SaveState::SkinStatus>& skins) {
    for (const auto& skin : skins) {
        auto node = wrapper.append_child(kSkinElement);
        // An absent name gets no attribute and an empty one gets an empty attribute, so the two
        // stay apart when read back.
        if (skin.name) node.append_attribute("name") = skin.name->c_str();
        node.append_child("isLocked").text() = skin.isLocked ? "true" : "false";
    }
}

void ReadSkins(pugi::xml_node wrapper, std::vector<SaveState::SkinStatus>& skins) {
    for (auto node : wrapper.children(kSkinElement)) {
        SaveState::SkinStatus skin;
        if (auto name = node.attribute("name")) skin.name = name.value();
        // Without the element the skin keeps the default and reads as locked.
        if (auto locked = node.child("isLocked")) skin.isLocked = ReadBool("isLocked", locked.text().get());
        skins.push_back(std::move(skin));
    }
}

void WriteField(pugi::xml_node root, const SaveState& state, const SaveState::Field& field) {
    std::visit(engine::Overloaded{
                   [&](std::int32_t SaveState::*member) {
                       root.append_child(field.name).text() = std::to_string(state.*member).c_str();
                   },
                   [&](bool SaveState::*member) {
                       root.append_child(field.name).text() = state.*member ? "true" : "false";
                   },
                   [&](std::vector<SaveState::SkinStatus> SaveState::*member) {
                       WriteSkins(root.append_child(field.name), state.*member);
                   },
                   [&](std::optional<std::string> SaveState::*member) {
                       const auto& name = state.*member;
                       // No element means no name; an empty element means an empty name, which
                       // ReadField gives back as such.
                       if (!name) return;
                       auto node = root.append_child(field.name);
                       if (!name->empty()) node.text() = name->c_str();
                   },
               },
               field.member);
}

void ReadField(pugi::xml_node node, SaveState& state, const SaveState::Field& field) {
    std::visit(engine::Overloaded{
                   [&](std::int32_t SaveState::*member) { state.*member = ReadInt(field.name, node.text().get()); },
                   [&](bool SaveState::*member) { state.*member = ReadBool(field.name, node.text().get()); },
                   [&](std::vector<SaveState::SkinStatus> SaveState::*member) { ReadSkins(node, state.*member); },
                   [&](std::optional<std::string> SaveState::*member) { state.*member = node.text().get(); },
               },
               field.member);
}

const SaveState::Field* FindField(std::string_view name) {
    for (const auto& field : SaveState::Fields())
        if (name == field.name) return &field;
    return nullptr;
}

}  // namespace

std::string SaveXml::Write(const SaveState& state) {
    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    // Only a label: the text is saved as UTF-8 below, and Read names UTF-8 itself instead of going
    // by the declaration.
    declaration.append_attribute("encoding") = "utf-16";
    auto root = document.append_child(kRoot);
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    for (const auto& field : SaveState::Fields()) WriteField(root, state, field);

    std::ostringstream out;
    // pugixml ends the document with a line break, which is cut off afterwards.
    document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    std::string text = out.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

SaveState SaveXml::Read(std::string_view xml) {
    pugi::xml_document document;
    // parse_ws_pcdata_single keeps text made only of blanks when it is an element's sole content,
    // so a name of spaces survives being written and read.
    const auto parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                                             pugi::encoding_utf8);
    if (!parsed)
        throw SaveFormatError(std::string("not XML: ") + parsed.description() + " at offset " +
                              std::to_string(parsed.offset));
    const auto root = document.document_element();
    if (std::string_view(root.name()) != kRoot)
        throw SaveFormatError("root element is <" + std::string(root.name()) + ">, not <" + kRoot + ">");

    SaveState state;
    for (auto node : root.children()) {
        // That same option leaves a text node in a root that holds nothing but blanks.
        if (node.type() != pugi::node_element) continue;
        // A repeated element overwrites the earlier value, but a repeated skinsStatus adds its
        // entries to those already read.
        if (const auto* field = FindField(node.name())) ReadField(node, state, *field);
    }
    return state;
}

}  // namespace game
