#pragma once
// The program's start.
void Main();
