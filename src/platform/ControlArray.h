// A control array: elements of one kind under one name, told apart by their index. Elements
// placed when the window is made stay for its life; Load(i) adds an element like the first one
// (made by the array's factory), Unload(i) frees an element added that way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

template <class T> class ControlArray {
  public:
    // Makes a new element like `first` (the lowest element), placed after `last` (the highest).
    using Factory = std::function<std::unique_ptr<T>(const T& first, const T& last)>;

    explicit ControlArray(Factory factory) : factory_(std::move(factory)) {}

    // The highest index an element may take: the program numbers its controls in 16 bits, and
    // the array holds a slot for every index up to its highest.
    static constexpr int kMaxIndex = 32767;

    // Takes in an element that was placed with the window; false when the index is taken, negative
    // or past kMaxIndex.
    bool Place(int index, std::unique_ptr<T> element) {
        if (index < 0 || index > kMaxIndex || !element || Exists(index)) return false;
        Name(*element, index);
        Slot(index) = Entry{std::move(element), true};
        ++count_;
        ++generation_;
        return true;
    }

    // A new element at the index, like the first element; nullptr when the index is taken,
    // negative or past kMaxIndex, or when the array has no element to copy.
    T* Load(int index) {
        if (index < 0 || index > kMaxIndex || Exists(index) || count_ == 0) return nullptr;
        std::unique_ptr<T> element = factory_(*(*this)(LBound()), *(*this)(UBound()));
        if (!element) return nullptr;
        Name(*element, index);
        T* raw = element.get();
        Slot(index) = Entry{std::move(element), false};
        ++count_;
        ++generation_;
        if (OnLoaded) OnLoaded(index, *raw);
        return raw;
    }

    // Frees an element made by Load; false for an element placed with the window or a missing
    // index.
    bool Unload(int index) {
        if (!Exists(index) || entries_[static_cast<std::size_t>(index)].placed) return false;
        // Taken out first: the element's destructor may raise events that look at the array.
        std::unique_ptr<T> element = std::move(entries_[static_cast<std::size_t>(index)].element);
        entries_[static_cast<std::size_t>(index)] = Entry{};
        while (!entries_.empty() && !entries_.back().element)
            entries_.pop_back();
        --count_;
        ++generation_;
        return true;
    }

    // The element at the index, or nullptr. A look-up by position: a save or a drag looks up
    // hundreds of controls, and a tree's nodes lie all over memory.
    T* operator()(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < entries_.size()
                   ? entries_[static_cast<std::size_t>(index)].element.get()
                   : nullptr;
    }
    bool Exists(int index) const { return (*this)(index) != nullptr; }
    int Count() const { return count_; }
    // The lowest and highest index; -1 when the array is empty (the last entry always holds an
    // element).
    int LBound() const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].element) return static_cast<int>(i);
        return -1;
    }
    int UBound() const { return static_cast<int>(entries_.size()) - 1; }
    // Changes whenever an element is placed, loaded or unloaded: an element looked up earlier is
    // still the one at its index while this stays the same.
    std::uint64_t Generation() const { return generation_; }
    std::vector<int> Indexes() const {
        std::vector<int> indexes;
        indexes.reserve(static_cast<std::size_t>(count_));
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].element) indexes.push_back(static_cast<int>(i));
        return indexes;
    }

    // Names every element, present and to come, "name(index)" (see Control::SetName).
    void SetName(const std::string& name) {
        name_ = name;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].element) Name(*entries_[i].element, static_cast<int>(i));
    }

    // Runs for each element that Load made, to wire its events with its index.
    std::function<void(int index, T& element)> OnLoaded;

  private:
    struct Entry {
        std::unique_ptr<T> element;
        bool placed = false;
    };

    // The entry of a free index, the entries grown to hold it.
    Entry& Slot(int index) {
        const auto i = static_cast<std::size_t>(index);
        if (entries_.size() <= i) entries_.resize(i + 1);
        return entries_[i];
    }

    void Name(T& element, int index) const {
        if constexpr (requires { element.SetIndex(index); }) element.SetIndex(index);
        if (name_.empty()) return;
        const std::string name = name_ + "(" + std::to_string(index) + ")";
        if constexpr (requires { element.SetName(name); })
            element.SetName(name);
        else if constexpr (requires { element.Surface().SetName(name); })
            element.Surface().SetName(name);
    }

    Factory factory_;
    std::string name_;
    // By index; an index without an element holds an empty entry, and the last entry is never
    // empty. The indexes of an array are counted from 0 and stay within the controls a table
    // can hold.
    std::vector<Entry> entries_;
    int count_ = 0;
    std::uint64_t generation_ = 0;
};

// The factory of an array of stock controls or menu items: a new element in the same parent that
// takes over the first element's design. A new control starts hidden; a new menu item shows at
// once, right after the array's last item.
template <class T> typename ControlArray<T>::Factory LikeFirst() {
    return [](const T& first, const T& last) -> std::unique_ptr<T> {
        std::unique_ptr<T> element;
        if constexpr (requires { first.ParentHandle(); }) {
            (void)last;
            element = std::make_unique<T>(first.ParentHandle());
            element->CopyDesign(first);
            element->SetVisible(false);
        } else {
            if (!first.Parent()) return nullptr;
            element = std::make_unique<T>(*first.Parent(), "", &last);
            element->CopyDesign(first);
        }
        return element;
    };
}

} // namespace platform
