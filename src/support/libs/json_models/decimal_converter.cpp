#include "support/libs/json_models/decimal_converter.h"

#include <stdexcept>

Decimal DecimalConverter::fromJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return Decimal();
        case Json::value_t::number_integer:
            if constexpr (sizeof(long) >= sizeof(std::int64_t)) {
                return Decimal(static_cast<long>(value.get<std::int64_t>()));
            } else {
                return Decimal::parse(std::to_string(value.get<std::int64_t>()));
            }
        case Json::value_t::number_unsigned:
            return Decimal::parse(std::to_string(value.get<std::uint64_t>()));
        case Json::value_t::number_float:
            return Decimal::fromDouble(value.get<double>());
        case Json::value_t::string:
            return Decimal::parse(value.get_ref<const std::string&>());
        default:
            throw std::invalid_argument(std::string("not a decimal amount: ") + value.type_name());
    }
}

Json DecimalConverter::toJson(const Decimal& value) {
    return value.toStdString();
}
