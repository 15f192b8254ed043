#pragma once
// Exchanging SP for GP or tokens: the amount asked for until it lies within
// the limits (or is "NA"), the lobby's SP figure lowered at once, the request
// sent. The server's SPADD sets the figure again.
namespace economy {

// The least SP of an exchange to tokens.
constexpr int kLeastSpForTokens = 1500;

void ExchangeSpToGp();
void ExchangeSpToTokens();

}  // namespace economy
