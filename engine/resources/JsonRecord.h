#pragma once
// Turns plain records into JSON and back. A record declares its fields once, in a static
// VisitFields(self, visit) that calls visit("Name", self.Name) for each field in order; that one
// list serves writing and reading. Used by the JSON document tool, the save file and anything
// else that stores records as text.
//
// Value rules: enumerations are written as their integer; floats in the shortest text that
// reads back to the same float, the largest included; integral fields accept 50 and 50.0
// alike; an absent record (null std::shared_ptr or empty std::optional) is written as null; 2D
// and 3D vectors are {x,y(,z)} and quaternions {x,y,z,w}. A type of another library gets a
// JSON form by specializing JsonCodec. The field list, the writer and the reader live in
// JsonRecordFields.h, JsonRecordWriter.h and JsonRecordReader.h.

#include "engine/resources/JsonRecordFields.h"
#include "engine/resources/JsonRecordReader.h"
#include "engine/resources/JsonRecordWriter.h"
