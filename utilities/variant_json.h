#pragma once
// Variants as JSON, for the reports and events the game sends out. `Json` is
// nlohmann::json or nlohmann::ordered_json, whichever the sender writes.

#include "engine/core/variant.h"

template <class Json>
Json variant_to_json(const engine::Variant& v);

template <class Json>
Json variant_map_to_json(const engine::VariantMap& map) {
    Json out = Json::object();
    for (const auto& [key, value] : map) out[key] = variant_to_json<Json>(value);
    return out;
}

template <class Json>
Json variant_to_json(const engine::Variant& v) {
    using T = engine::Variant::Type;
    switch (v.type()) {
        case T::NIL: return nullptr;
        case T::BOOL: return v.to_bool();
        case T::INT: return v.to_int();
        case T::FLOAT: return v.to_float();
        case T::ARRAY: {
            Json arr = Json::array();
            for (const auto& item : v.as_array()) arr.push_back(variant_to_json<Json>(item));
            return arr;
        }
        case T::MAP: return variant_map_to_json<Json>(v.as_map());
        default: return v.to_string();
    }
}
