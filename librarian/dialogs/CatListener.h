#pragma once

// Told of a choice in the library's category chooser: 0..25 a program
// category, 26 "LIST ALL".
class CatListener
{
public:
    virtual ~CatListener() = default;
    virtual void categorySelected (int index) = 0;
};
