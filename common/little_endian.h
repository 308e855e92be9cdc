// Whole numbers stored little-endian in the suite's binary files (planetary
// state files, tables, star records, pictures), read and written byte by
// byte so that neither the host's byte order nor its alignment matters.
#pragma once

#include <cstdint>
#include <string>

// Given a pointer to 2, 4 or 8 bytes; returns the number they hold.
uint16_t LoadU16LE(const unsigned char* p);
int16_t LoadI16LE(const unsigned char* p);
uint32_t LoadU32LE(const unsigned char* p);
int32_t LoadI32LE(const unsigned char* p);
uint64_t LoadU64LE(const unsigned char* p);

// Given a pointer to 2 or 4 bytes and a number; stores the number there.
void StoreU16LE(unsigned char* p, uint16_t v);
void StoreU32LE(unsigned char* p, uint32_t v);

// Given a byte string and a number; appends the number's 2 or 4 bytes.
void AppendU16LE(std::string& s, uint16_t v);
void AppendU32LE(std::string& s, uint32_t v);
