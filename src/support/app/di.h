#pragma once

#include <cxxabi.h>

#include <any>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

// A type made by a factory with parameters names them, so that a look-up may pass the natural
// argument types (a duration literal, a lambda): `using FactoryParameters = std::tuple<P1, P2>;`.
template <class T>
concept NamesFactoryParameters = requires {
    typename T::FactoryParameters;
};

// Process-wide service locator. Services find each other by type; constructors take no services.
// Everything runs on the UI loop, so there is no locking.
class ServiceLocator {
public:
    // A ready-made instance: every look-up returns it.
    template <class T>
    void registerSingleton(std::shared_ptr<T> instance) {
        Entry entry;
        entry.instance = std::move(instance);
        put<T>(std::move(entry));
    }

    // Created at the first look-up; every later look-up returns the same object.
    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> create) {
        Entry entry;
        entry.create = [create = std::move(create)]() -> std::shared_ptr<void> { return create(); };
        entry.lazy = true;
        put<T>(std::move(entry));
    }

    // Created anew at every look-up.
    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> create) {
        Entry entry;
        entry.create = [create = std::move(create)]() -> std::shared_ptr<void> { return create(); };
        put<T>(std::move(entry));
    }

    // Created anew at every look-up from the two arguments the look-up passes.
    template <class T, class P1, class P2>
    void registerFactoryParam(std::function<std::shared_ptr<T>(P1, P2)> create) {
        if constexpr (NamesFactoryParameters<T>) {
            static_assert(std::is_same_v<std::tuple<P1, P2>, typename T::FactoryParameters>,
                          "the factory takes other parameters than the type names");
        }
        Entry entry;
        entry.createWithParams = std::function<std::shared_ptr<T>(P1, P2)>(std::move(create));
        put<T>(std::move(entry));
    }

    template <class T>
    std::shared_ptr<T> get() {
        Entry& entry = find<T>();
        if (entry.instance) return std::static_pointer_cast<T>(entry.instance);
        if (!entry.create) throw std::logic_error("di: " + name<T>() + " needs parameters");
        auto made = entry.create();
        if (entry.lazy) entry.instance = made;
        return std::static_pointer_cast<T>(made);
    }

    // The arguments are converted to the parameters the type names; without such names they must
    // be of the registered types, less references and const.
    template <class T, class A1, class A2>
    std::shared_ptr<T> get(A1&& a1, A2&& a2) {
        if constexpr (NamesFactoryParameters<T>) {
            using P1 = std::tuple_element_t<0, typename T::FactoryParameters>;
            using P2 = std::tuple_element_t<1, typename T::FactoryParameters>;
            return make<T, P1, P2>(std::forward<A1>(a1), std::forward<A2>(a2));
        } else {
            return make<T, std::decay_t<A1>, std::decay_t<A2>>(std::forward<A1>(a1), std::forward<A2>(a2));
        }
    }

    template <class T>
    bool isRegistered() const {
        return entries_.contains(std::type_index(typeid(T)));
    }

    template <class T>
    void unregister() {
        entries_.erase(std::type_index(typeid(T)));
    }

    // Drops every registration (tests, and the end of the process before Qt goes away).
    void reset() {
        auto old = std::move(entries_);
        entries_.clear();
        old.clear();
    }

private:
    template <class T, class P1, class P2>
    std::shared_ptr<T> make(P1 p1, P2 p2) {
        Entry& entry = find<T>();
        auto* create = std::any_cast<std::function<std::shared_ptr<T>(P1, P2)>>(&entry.createWithParams);
        if (!create) throw std::logic_error("di: " + name<T>() + " is not a factory with these parameters");
        return (*create)(std::move(p1), std::move(p2));
    }

    struct Entry {
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> create;
        std::any createWithParams;
        bool lazy = false;
    };

    template <class T>
    static std::string name() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> readable(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && readable ? readable.get() : typeid(T).name();
    }

    template <class T>
    void put(Entry entry) {
        const auto key = std::type_index(typeid(T));
        if (entries_.contains(key)) throw std::logic_error("di: " + name<T>() + " is already registered");
        entries_.emplace(key, std::move(entry));
    }

    template <class T>
    Entry& find() {
        auto it = entries_.find(std::type_index(typeid(T)));
        // A look-up of an unregistered type is a programming error.
        if (it == entries_.end()) throw std::logic_error("di: " + name<T>() + " is not registered");
        return it->second;
    }

    std::unordered_map<std::type_index, Entry> entries_;
};

inline ServiceLocator di;
